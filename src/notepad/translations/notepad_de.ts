<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>DialogPrompts</name>
    <message>
        <source>Notepad</source>
        <translation>Notepad</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Go To Line</source>
        <translation>Gehe zu Zeile</translation>
    </message>
    <message>
        <source>Line number (1 to %1):</source>
        <translation>Zeilennummer (1 bis %1):</translation>
    </message>
</context>
<context>
    <name>FindDialog</name>
    <message>
        <source>Match &amp;case</source>
        <translation>Groß-/&amp;Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Ersetzen &amp;durch:</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>NotepadWindow</name>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Möchten Sie die Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>When a session ended on %1, Notepad kept a text that had not been saved.

Do you want to open it? If not, it is deleted.</source>
        <translation>Als eine Sitzung am %1 endete, hat Notepad einen nicht gespeicherten Text aufbewahrt.

Möchten Sie ihn öffnen? Wenn nicht, wird er gelöscht.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.

Do you want to create a new file?</source>
        <translation>Die Datei %1 existiert nicht.

Möchten Sie eine neue Datei erstellen?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Öffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles &amp;markieren</translation>
    </message>
    <message>
        <source>Time/&amp;Date</source>
        <translation>&amp;Uhrzeit/Datum</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Ersetzen...</translation>
    </message>
    <message>
        <source>&amp;Go To...</source>
        <translation>&amp;Gehe zu...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Word Wrap</source>
        <translation>&amp;Zeilenumbruch</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Restore Default Zoom</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Cannot open %1:
%2</source>
        <translation>%1 kann nicht geöffnet werden:
%2</translation>
    </message>
    <message>
        <source>The file %1 has been changed by another program since it was opened or saved.

Do you want to overwrite it?</source>
        <translation>Die Datei %1 wurde seit dem Öffnen oder Speichern von einem anderen Programm geändert.

Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>The character “%1” (U+%2) on line %3 cannot be stored in %4, which is in %5.

Do you want to save the whole file as UTF-8 instead? If not, nothing is saved.</source>
        <translation>Das Zeichen „%1“ (U+%2) in Zeile %3 kann nicht in %4 gespeichert werden, denn die Datei ist in %5.

Möchten Sie stattdessen die ganze Datei als UTF-8 speichern? Wenn nicht, wird nichts gespeichert.</translation>
    </message>
    <message>
        <source>Cannot save %1:
%2</source>
        <translation>%1 kann nicht gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>%1 is saved.
%2</source>
        <translation>%1 ist gespeichert.
%2</translation>
    </message>
    <message>
        <source>Cannot print %1.</source>
        <translation>%1 kann nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>Cannot find “%1”.</source>
        <translation>„%1“ wurde nicht gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>%n replaced</source>
        <translation>
            <numerusform>%n ersetzt</numerusform>
            <numerusform>%n ersetzt</numerusform>
        </translation>
    </message>
    <message>
        <source>Windows (CR LF)</source>
        <translation>Windows (CR LF)</translation>
    </message>
    <message>
        <source>Unix (LF)</source>
        <translation>Unix (LF)</translation>
    </message>
    <message>
        <source>Ln %1, Col %2</source>
        <translation>Z %1, Sp %2</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Notepad - %1 (read-only)</source>
        <translation>Notepad - %1 (schreibgeschützt)</translation>
    </message>
    <message>
        <source>Notepad - %1</source>
        <translation>Notepad - %1</translation>
    </message>
    <message>
        <source>Macintosh (CR)</source>
        <translation>Macintosh (CR)</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is a named pipe, not a file.</source>
        <translation>Es ist eine benannte Pipe, keine Datei.</translation>
    </message>
    <message>
        <source>It is a socket, not a file.</source>
        <translation>Es ist ein Socket, keine Datei.</translation>
    </message>
    <message>
        <source>It is a device, not a file.</source>
        <translation>Es ist ein Gerät, keine Datei.</translation>
    </message>
    <message>
        <source>
The old text could not be put back: %1</source>
        <translation>
Der alte Text konnte nicht wiederhergestellt werden: %1</translation>
    </message>
    <message>
        <source>Its folder could not be synced: %1
Should the system stop before it writes its disks, the file may be found as it was before.</source>
        <translation>Sein Ordner konnte nicht synchronisiert werden: %1
Hält das System an, bevor es seine Datenträger schreibt, kann die Datei wieder wie vorher sein.</translation>
    </message>
    <message>
        <source>Notepad opens files of up to 50 MB with up to 100 000 lines and one more line for every 80 bytes, none of them longer than 1 MB</source>
        <translation>Notepad öffnet Dateien bis 50 MB mit bis zu 100 000 Zeilen und einer Zeile mehr je 80 Bytes, keine davon länger als 1 MB</translation>
    </message>
    <message>
        <source>%1; this one is larger.</source>
        <translation>%1; diese ist größer.</translation>
    </message>
    <message>
        <source>%1; this one has more lines.</source>
        <translation>%1; diese hat mehr Zeilen.</translation>
    </message>
    <message>
        <source>%1; this one has a longer line.</source>
        <translation>%1; diese hat eine längere Zeile.</translation>
    </message>
    <message>
        <source>The character “%1” on line %2 cannot be stored in %3.</source>
        <translation>Das Zeichen „%1“ in Zeile %2 kann nicht in %3 gespeichert werden.</translation>
    </message>
</context>
</TS>
