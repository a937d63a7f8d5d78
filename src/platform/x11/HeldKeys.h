#pragma once

namespace platform {

// A key that chooses a button (Space, Enter), held down, is one press: its
// repeats reach no button. The X server is asked to repeat a held key as
// presses alone (detectable auto-repeat), so that a press of a key already
// down is a repeat, told from the key's own events with no question to the
// server. Qt marks none of those presses as repeats; the repeats it does mark
// (its own under Wayland, an X server's that repeats as a release and a
// press) are taken as repeats too. Set up once for the application.
void TakeHeldKeysAsOnePress();

} // namespace platform
