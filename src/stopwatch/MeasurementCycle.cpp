/*
 * Runs a three-step cycle on one button, turning the time counted between two clicks into a
 * distance and comparing it with the previous one. The button's caption is the state: each handler
 * sets the caption that selects the next, and any other caption makes a click do nothing. Timer
 * ticks add to the shared total only while the label reads CountingFlag.
 */
#include "MeasurementCycle.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Conversions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Text;

double StormDistanceKilometers(double elapsedHundredths)
{
    // Hundredths to seconds, then metres to kilometres: 1000 hundredths give 3.4029205, shown as "
    // 3.40".
    return elapsedHundredths * SpeedOfSound / 100 / 1000;
}

Text DistanceText(double kilometers)
{
    // Appended rather than " " + text: GCC 12 at -O3 mistakes the insertion at
    // the front for an overlapping copy (-Wrestrict).
    Text text = " ";
    text += platform::FloatToFixed(kilometers, 2);
    return text;
}

namespace {

void StartClick(const MeasurementControls& c, StopwatchState& state)
{
    platform::SetCaption(c.Start_Stop_Resume_Button, TimingCaption);
    platform::SetText(c.Control_Label, CountingFlag);
    platform::SetHint(c.Start_Stop_Resume_Button, TimingHint);
    // Without a fresh mark, the next tick would also count the time since the previous
    // measurement.
    state.LastTickTime = platform::StepFreeNow();
}

void StopClick(const MeasurementControls& c, const StopwatchState& state)
{
    platform::SetCaption(c.Start_Stop_Resume_Button, ResultCaption);
    platform::SetText(c.Control_Label, StoppedFlag);
    platform::SetHint(c.Start_Stop_Resume_Button, ResultHint);
    const double distance = StormDistanceKilometers(state.ElapsedHundredths);
    platform::SetText(c.Storm_Distance_Kilometers_Edit, DistanceText(distance));

    const Text last = platform::TextOf(c.Last_Storm_Distance_Kilometers_Edit);
    // NoDistance marks the lack of an earlier result; a measured zero reads " 0.00" and is still
    // compared.
    if (last == NoDistance) {
        platform::SetText(c.Storm_Move_Direction_Edit, " ");
        return;
    }
    const long double lastDistance = platform::StrToFloat(last);
    // The earlier distance was rounded to two decimals, this one is not: 3.403 after " 3.40" gives
    // " Away", as do equal values.
    platform::SetText(c.Storm_Move_Direction_Edit, distance < lastDistance ? " Closer" : " Away");
}

void ResetClick(const MeasurementControls& c, StopwatchState& state)
{
    platform::SetCaption(c.Start_Stop_Resume_Button, ReadyCaption);
    // Back in the ready state the button starts a measurement again, as the
    // first time, so it says so again.
    platform::SetHint(c.Start_Stop_Resume_Button, ReadyHint);
    state.ElapsedHundredths = 0;
    // Must precede the clearing below, which would otherwise overwrite the result being kept.
    platform::SetText(c.Last_Storm_Distance_Kilometers_Edit,
                      platform::TextOf(c.Storm_Distance_Kilometers_Edit));
    platform::SetText(c.Storm_Distance_Kilometers_Edit, NoDistance);
}

} // namespace

void Start_Stop_Resume_ButtonClick(const MeasurementControls& controls, StopwatchState& state)
{
    const Text caption = platform::CaptionOf(controls.Start_Stop_Resume_Button);
    if (caption == ReadyCaption)
        StartClick(controls, state);
    else if (caption == TimingCaption)
        StopClick(controls, state);
    else if (caption == ResultCaption)
        ResetClick(controls, state);
}
