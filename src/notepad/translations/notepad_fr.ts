<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>DialogPrompts</name>
    <message>
        <source>Notepad</source>
        <translation>Notepad</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Fichiers texte (*.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Go To Line</source>
        <translation>Atteindre la ligne</translation>
    </message>
    <message>
        <source>Line number (1 to %1):</source>
        <translation>Numéro de ligne (1 à %1) :</translation>
    </message>
</context>
<context>
    <name>FindDialog</name>
    <message>
        <source>Match &amp;case</source>
        <translation>Respecter la c&amp;asse</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>Re&amp;chercher :</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Rem&amp;placer par :</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>Pr&amp;écédent</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Remplacer</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>Remplacer &amp;tout</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
</context>
<context>
    <name>NotepadWindow</name>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Voulez-vous enregistrer les modifications de %1 ?</translation>
    </message>
    <message>
        <source>When a session ended on %1, Notepad kept a text that had not been saved.

Do you want to open it? If not, it is deleted.</source>
        <translation>À la fin d’une session le %1, Notepad a conservé un texte qui n’avait pas été enregistré.

Voulez-vous l’ouvrir ? Sinon, il est supprimé.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.

Do you want to create a new file?</source>
        <translation>Le fichier %1 n’existe pas.

Voulez-vous créer un nouveau fichier ?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Time/&amp;Date</source>
        <translation>&amp;Heure/Date</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Rechercher...</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>R&amp;emplacer...</translation>
    </message>
    <message>
        <source>&amp;Go To...</source>
        <translation>&amp;Atteindre...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Word Wrap</source>
        <translation>&amp;Retour automatique à la ligne</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Barre d’é&amp;tat</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Zoom avant</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Zoom arri&amp;ère</translation>
    </message>
    <message>
        <source>&amp;Restore Default Zoom</source>
        <translation>Zoom par &amp;défaut</translation>
    </message>
    <message>
        <source>Cannot open %1:
%2</source>
        <translation>Impossible d’ouvrir %1 :
%2</translation>
    </message>
    <message>
        <source>The file %1 has been changed by another program since it was opened or saved.

Do you want to overwrite it?</source>
        <translation>Le fichier %1 a été modifié par un autre programme depuis son ouverture ou son enregistrement.

Voulez-vous l’écraser ?</translation>
    </message>
    <message>
        <source>The character “%1” (U+%2) on line %3 cannot be stored in %4, which is in %5.

Do you want to save the whole file as UTF-8 instead? If not, nothing is saved.</source>
        <translation>Le caractère « %1 » (U+%2) de la ligne %3 ne peut pas être enregistré dans %4, qui est en %5.

Voulez-vous plutôt enregistrer tout le fichier en UTF-8 ? Sinon, rien n’est enregistré.</translation>
    </message>
    <message>
        <source>Cannot save %1:
%2</source>
        <translation>Impossible d’enregistrer %1 :
%2</translation>
    </message>
    <message>
        <source>%1 is saved.
%2</source>
        <translation>%1 est enregistré.
%2</translation>
    </message>
    <message>
        <source>Cannot print %1.</source>
        <translation>Impossible d’imprimer %1.</translation>
    </message>
    <message>
        <source>Cannot find “%1”.</source>
        <translation>« %1 » est introuvable.</translation>
    </message>
    <message numerus="yes">
        <source>%n replaced</source>
        <translation>
            <numerusform>%n remplacement</numerusform>
            <numerusform>%n remplacements</numerusform>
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
        <translation>Ligne %1, col. %2</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>Notepad - %1 (read-only)</source>
        <translation>Notepad - %1 (lecture seule)</translation>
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
        <translation>C’est un dossier, pas un fichier.</translation>
    </message>
    <message>
        <source>It is a named pipe, not a file.</source>
        <translation>C’est un tube nommé, pas un fichier.</translation>
    </message>
    <message>
        <source>It is a socket, not a file.</source>
        <translation>C’est un socket, pas un fichier.</translation>
    </message>
    <message>
        <source>It is a device, not a file.</source>
        <translation>C’est un périphérique, pas un fichier.</translation>
    </message>
    <message>
        <source>
The old text could not be put back: %1</source>
        <translation>
L’ancien texte n’a pas pu être rétabli : %1</translation>
    </message>
    <message>
        <source>Its folder could not be synced: %1
Should the system stop before it writes its disks, the file may be found as it was before.</source>
        <translation>Son dossier n’a pas pu être synchronisé : %1
Si le système s’arrête avant d’écrire sur ses disques, le fichier peut se retrouver tel qu’il était avant.</translation>
    </message>
    <message>
        <source>Notepad opens files of up to 50 MB with up to 100 000 lines and one more line for every 80 bytes, none of them longer than 1 MB</source>
        <translation>Notepad ouvre les fichiers jusqu’à 50 Mo avec jusqu’à 100 000 lignes et une ligne de plus tous les 80 octets, aucune de plus de 1 Mo</translation>
    </message>
    <message>
        <source>%1; this one is larger.</source>
        <translation>%1 ; celui-ci est plus grand.</translation>
    </message>
    <message>
        <source>%1; this one has more lines.</source>
        <translation>%1 ; celui-ci a plus de lignes.</translation>
    </message>
    <message>
        <source>%1; this one has a longer line.</source>
        <translation>%1 ; celui-ci a une ligne plus longue.</translation>
    </message>
    <message>
        <source>The character “%1” on line %2 cannot be stored in %3.</source>
        <translation>Le caractère « %1 » de la ligne %2 ne peut pas être enregistré en %3.</translation>
    </message>
</context>
</TS>
