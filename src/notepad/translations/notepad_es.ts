<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>DialogPrompts</name>
    <message>
        <source>Notepad</source>
        <translation>Notepad</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Archivos de texto (*.txt);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Go To Line</source>
        <translation>Ir a la línea</translation>
    </message>
    <message>
        <source>Line number (1 to %1):</source>
        <translation>Número de línea (1 a %1):</translation>
    </message>
</context>
<context>
    <name>FindDialog</name>
    <message>
        <source>Match &amp;case</source>
        <translation>Coincidir &amp;mayúsculas y minúsculas</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Buscar:</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Reem&amp;plazar por:</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>Buscar &amp;siguiente</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>Buscar &amp;anterior</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Reemplazar</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>Reemplazar &amp;todo</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
</context>
<context>
    <name>NotepadWindow</name>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>¿Desea guardar los cambios en %1?</translation>
    </message>
    <message>
        <source>When a session ended on %1, Notepad kept a text that had not been saved.

Do you want to open it? If not, it is deleted.</source>
        <translation>Al terminar una sesión el %1, Notepad conservó un texto que no se había guardado.

¿Desea abrirlo? Si no, se elimina.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.

Do you want to create a new file?</source>
        <translation>El archivo %1 no existe.

¿Desea crear un archivo nuevo?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Guardar &amp;como...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edición</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Seleccionar t&amp;odo</translation>
    </message>
    <message>
        <source>Time/&amp;Date</source>
        <translation>&amp;Hora y fecha</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Buscar...</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>Buscar &amp;siguiente</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>Buscar &amp;anterior</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Reemplazar...</translation>
    </message>
    <message>
        <source>&amp;Go To...</source>
        <translation>&amp;Ir a...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Word Wrap</source>
        <translation>&amp;Ajuste de línea</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Barra de estado</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>A&amp;cercar</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ale&amp;jar</translation>
    </message>
    <message>
        <source>&amp;Restore Default Zoom</source>
        <translation>&amp;Restablecer zoom</translation>
    </message>
    <message>
        <source>Cannot open %1:
%2</source>
        <translation>No se puede abrir %1:
%2</translation>
    </message>
    <message>
        <source>The file %1 has been changed by another program since it was opened or saved.

Do you want to overwrite it?</source>
        <translation>Otro programa ha cambiado el archivo %1 desde que se abrió o se guardó.

¿Desea sobrescribirlo?</translation>
    </message>
    <message>
        <source>The character “%1” (U+%2) on line %3 cannot be stored in %4, which is in %5.

Do you want to save the whole file as UTF-8 instead? If not, nothing is saved.</source>
        <translation>El carácter «%1» (U+%2) de la línea %3 no se puede guardar en %4, que está en %5.

¿Desea guardar todo el archivo como UTF-8? Si no, no se guarda nada.</translation>
    </message>
    <message>
        <source>Cannot save %1:
%2</source>
        <translation>No se puede guardar %1:
%2</translation>
    </message>
    <message>
        <source>%1 is saved.
%2</source>
        <translation>%1 se ha guardado.
%2</translation>
    </message>
    <message>
        <source>Cannot print %1.</source>
        <translation>No se puede imprimir %1.</translation>
    </message>
    <message>
        <source>Cannot find “%1”.</source>
        <translation>No se encuentra «%1».</translation>
    </message>
    <message numerus="yes">
        <source>%n replaced</source>
        <translation>
            <numerusform>%n reemplazo</numerusform>
            <numerusform>%n reemplazos</numerusform>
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
        <translation>Lín. %1, col. %2</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>Notepad - %1 (read-only)</source>
        <translation>Notepad - %1 (solo lectura)</translation>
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
        <translation>Es una carpeta, no un archivo.</translation>
    </message>
    <message>
        <source>It is a named pipe, not a file.</source>
        <translation>Es una tubería con nombre, no un archivo.</translation>
    </message>
    <message>
        <source>It is a socket, not a file.</source>
        <translation>Es un socket, no un archivo.</translation>
    </message>
    <message>
        <source>It is a device, not a file.</source>
        <translation>Es un dispositivo, no un archivo.</translation>
    </message>
    <message>
        <source>
The old text could not be put back: %1</source>
        <translation>
No se pudo restaurar el texto anterior: %1</translation>
    </message>
    <message>
        <source>Its folder could not be synced: %1
Should the system stop before it writes its disks, the file may be found as it was before.</source>
        <translation>No se pudo sincronizar su carpeta: %1
Si el sistema se detiene antes de escribir en sus discos, el archivo puede quedar como estaba antes.</translation>
    </message>
    <message>
        <source>Notepad opens files of up to 50 MB with up to 100 000 lines and one more line for every 80 bytes, none of them longer than 1 MB</source>
        <translation>Notepad abre archivos de hasta 50 MB con hasta 100 000 líneas y una línea más por cada 80 bytes, ninguna de más de 1 MB</translation>
    </message>
    <message>
        <source>%1; this one is larger.</source>
        <translation>%1; este es mayor.</translation>
    </message>
    <message>
        <source>%1; this one has more lines.</source>
        <translation>%1; este tiene más líneas.</translation>
    </message>
    <message>
        <source>%1; this one has a longer line.</source>
        <translation>%1; este tiene una línea más larga.</translation>
    </message>
    <message>
        <source>The character “%1” on line %2 cannot be stored in %3.</source>
        <translation>El carácter «%1» de la línea %2 no se puede guardar en %3.</translation>
    </message>
</context>
</TS>
