<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CFilePropertiesDialog</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Eigenschaft</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>MPEG Info</source>
        <translation>MPEG-Daten</translation>
    </message>
    <message>
        <source>Stream</source>
        <translation>Datenstrom</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>%1 Properties</source>
        <translation>Eigenschaften von %1</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titelnummer</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Yes (v2.%1)</source>
        <translation>Ja (v2.%1)</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Joint Stereo</source>
        <translation>Joint Stereo</translation>
    </message>
    <message>
        <source>Dual Channel</source>
        <translation>Zweikanal</translation>
    </message>
    <message>
        <source>Single Channel</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Reserved</source>
        <translation>Reserviert</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Bit rate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>%1Kbps</source>
        <translation>%1 kbit/s</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>%1Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>Channel Mode</source>
        <translation>Kanalmodus</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>Geschützt</translation>
    </message>
    <message>
        <source>Copyrighted</source>
        <translation>Urheberrechtlich geschützt</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Emphasis</source>
        <translation>Emphasis</translation>
    </message>
    <message>
        <source>Codec</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1 (%2 Bytes)</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Accessed</source>
        <translation>Letzter Zugriff</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
</context>
<context>
    <name>Corvalen</name>
    <message>
        <source>Corvalen</source>
        <translation>Corvalen</translation>
    </message>
    <message>
        <source>A file name can&apos;t contain any of the following characters:
\ / : * ? &quot; &lt; &gt; |</source>
        <translation>Ein Dateiname darf keines der folgenden Zeichen enthalten:
\ / : * ? &quot; &lt; &gt; |</translation>
    </message>
    <message>
        <source>A folder or file named &apos;%1&apos; already exists here. Type another name.</source>
        <translation>Hier gibt es schon einen Ordner oder eine Datei namens „%1“. Geben Sie einen anderen Namen ein.</translation>
    </message>
    <message>
        <source>Adding file(s)...</source>
        <translation>Datei(en) werden hinzugefügt...</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Wird entfernt...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Items cannot be pasted into the items being cut.</source>
        <translation>Elemente können nicht in die Elemente eingefügt werden, die gerade ausgeschnitten werden.</translation>
    </message>
    <message>
        <source>Failed to copy.</source>
        <translation>Kopieren fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Could not read &apos;%1&apos;.</source>
        <translation>„%1“ konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Could not write the playlist or play the file. Make sure a media player or another suitable application is installed.</source>
        <translation>Die Wiedergabeliste konnte nicht geschrieben oder die Datei nicht abgespielt werden. Stellen Sie sicher, dass ein Mediaplayer oder ein anderes passendes Programm installiert ist.</translation>
    </message>
    <message>
        <source>Select files to play.</source>
        <translation>Wählen Sie die Dateien aus, die abgespielt werden sollen.</translation>
    </message>
    <message>
        <source>Do you want to save the current sync list?</source>
        <translation>Möchten Sie die aktuelle Sync-Liste speichern?</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Failed to load &apos;%1&apos;.</source>
        <translation>„%1“ konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Failed to save &apos;%1&apos;.

%2</source>
        <translation>„%1“ konnte nicht gespeichert werden.

%2</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Wird gespeichert...</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Wird vorbereitet...</translation>
    </message>
    <message>
        <source>Sync failed because the list holds an item that cannot be synced.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen, weil die Liste ein Element enthält, das nicht synchronisiert werden kann.</translation>
    </message>
    <message>
        <source>The source file of the item does not exist.</source>
        <translation>Die Quelldatei des Elements existiert nicht.</translation>
    </message>
    <message>
        <source>Sync failed. Could not create directory &apos;%1&apos;.

System error:
%2</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Das Verzeichnis „%1“ konnte nicht angelegt werden.

Systemfehler:
%2</translation>
    </message>
    <message>
        <source>Sync in progress...</source>
        <translation>Synchronisierung läuft...</translation>
    </message>
    <message>
        <source>Sync failed. Could not copy file &apos;%1&apos;.

System error:
%2</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Die Datei „%1“ konnte nicht kopiert werden.

Systemfehler:
%2</translation>
    </message>
    <message>
        <source>Sync operation aborted by user.</source>
        <translation>Die Synchronisierung wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>Sync operation completed successfully.

%1</source>
        <translation>Die Synchronisierung wurde erfolgreich abgeschlossen.

%1</translation>
    </message>
    <message>
        <source>Could not write the file &apos;%1&apos;.

%2</source>
        <translation>Die Datei „%1“ konnte nicht geschrieben werden.

%2</translation>
    </message>
    <message>
        <source>Sync operation completed successfully.

%1

The destination does not keep the files&apos; modification times, so they show when the files were copied.</source>
        <translation>Die Synchronisierung wurde erfolgreich abgeschlossen.

%1

Das Ziel speichert die Änderungszeiten der Dateien nicht; sie zeigen daher, wann die Dateien kopiert wurden.</translation>
    </message>
    <message>
        <source>Another sync is writing to &apos;%1&apos;. Try again when it has finished.</source>
        <translation>Eine andere Synchronisierung schreibt gerade nach „%1“. Versuchen Sie es erneut, wenn sie fertig ist.</translation>
    </message>
    <message>
        <source>Sync failed. Could not read source file &apos;%1&apos;.

System error:
%2</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Die Quelldatei „%1“ konnte nicht gelesen werden.

Systemfehler:
%2</translation>
    </message>
    <message>
        <source>Sync failed. The source file &apos;%1&apos; changed while it was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Die Quelldatei „%1“ hat sich während des Kopierens geändert.</translation>
    </message>
    <message>
        <source>Could not open the folder &apos;%1&apos;. Make sure a file manager is installed.</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden. Stellen Sie sicher, dass ein Dateimanager installiert ist.</translation>
    </message>
    <message>
        <source>Corvalen is still working. Do you want to stop and close it?</source>
        <translation>Corvalen arbeitet noch. Möchten Sie abbrechen und das Programm schließen?</translation>
    </message>
    <message>
        <source>%1 file(s) of the list are missing.</source>
        <translation>%1 Datei(en) der Liste fehlen.</translation>
    </message>
    <message>
        <source>%1 (file %2 of %3, %4 of %5 written)</source>
        <translation>%1 (Datei %2 von %3, %4 von %5 geschrieben)</translation>
    </message>
    <message>
        <source>%1 file(s) copied, %2 skipped, %3 failed, %4 written.</source>
        <translation>%1 Datei(en) kopiert, %2 übersprungen, %3 fehlgeschlagen, %4 geschrieben.</translation>
    </message>
    <message>
        <source>Sync failed. There is not enough free space in &apos;%1&apos;.

The files to copy need %2, and %3 is free. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. In „%1“ ist nicht genug Platz frei.

Die zu kopierenden Dateien brauchen %2, frei sind %3. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Writing to the device...</source>
        <translation>Wird auf das Gerät geschrieben...</translation>
    </message>
    <message>
        <source>Sync failed. Could not finish writing to &apos;%1&apos;.

System error:
%2</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Das Schreiben nach „%1“ konnte nicht abgeschlossen werden.

Systemfehler:
%2</translation>
    </message>
    <message>
        <source>New files: %1
Files to overwrite: %2
Unchanged files to skip: %3
Size to write: %4
Free space: %5</source>
        <translation>Neue Dateien: %1
Zu überschreibende Dateien: %2
Unveränderte Dateien, die übersprungen werden: %3
Zu schreibende Größe: %4
Freier Platz: %5</translation>
    </message>
    <message>
        <source>Not enough free space: the sync needs %1.</source>
        <translation>Nicht genug freier Platz: Die Synchronisierung braucht %1.</translation>
    </message>
    <message>
        <source>The sync will remove %1 file(s) (%2) that were synced before but are no longer in the list.

Do you want to go on?</source>
        <translation>Die Synchronisierung entfernt %1 Datei(en) (%2), die früher synchronisiert wurden, aber nicht mehr in der Liste sind.

Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Sync failed. Could not write the record of the synced files &apos;%1&apos;.

System error:
%2</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Die Aufzeichnung der synchronisierten Dateien „%1“ konnte nicht geschrieben werden.

Systemfehler:
%2</translation>
    </message>
    <message>
        <source>%1

Before it stopped, the sync removed files no longer in the list:
%2</source>
        <translation>%1

Bevor die Synchronisierung anhielt, hat sie Dateien entfernt, die nicht mehr in der Liste sind:
%2</translation>
    </message>
    <message>
        <source>The record of the synced files could not be read, so no files were removed. It was kept as &apos;%1&apos;.</source>
        <translation>Die Aufzeichnung der synchronisierten Dateien konnte nicht gelesen werden, deshalb wurden keine Dateien entfernt. Sie wurde als „%1“ aufbewahrt.</translation>
    </message>
    <message>
        <source>Do you want to save the changes to &apos;%1&apos;?</source>
        <translation>Möchten Sie die Änderungen an „%1“ speichern?</translation>
    </message>
    <message>
        <source>the name is not valid UTF-8; rename it so that it can be read</source>
        <translation>der Name ist kein gültiges UTF-8; benennen Sie die Datei um, damit sie gelesen werden kann</translation>
    </message>
    <message>
        <source>This folder is no longer on the device it was on at the last sync; the device may have been unplugged. Connect it, or choose this folder again with Browse... to sync to it as it is.</source>
        <translation>Dieser Ordner liegt nicht mehr auf dem Gerät, auf dem er bei der letzten Synchronisierung lag; vielleicht wurde das Gerät abgezogen. Schließen Sie es an, oder wählen Sie diesen Ordner mit „Durchsuchen...“ erneut, um in ihn zu synchronisieren, wie er ist.</translation>
    </message>
    <message>
        <source>Sync failed. The name &apos;%1&apos; is too long for the destination: it takes %2 bytes, and the destination takes at most %3. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Der Name „%1“ ist für das Ziel zu lang: Er braucht %2 Bytes, das Ziel erlaubt höchstens %3. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Sync failed. The name of the item holds a line break, which would split its line in the playlists. Rename the item, or sync with portable names. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Der Name des Elements enthält einen Zeilenumbruch, der seine Zeile in den Wiedergabelisten teilen würde. Benennen Sie das Element um, oder synchronisieren Sie mit portablen Dateinamen. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Sync failed. Something that is not a folder stands at &apos;%1&apos;, where the sync puts a folder. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Unter „%1“, wo die Synchronisierung einen Ordner anlegt, steht etwas, das kein Ordner ist. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Sync failed. A folder stands at &apos;%1&apos;, where the sync puts a file. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Unter „%1“, wo die Synchronisierung eine Datei schreibt, steht ein Ordner. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Sync failed. &apos;%1&apos; cannot take as many files and folders as the sync makes: it needs room for %2, and there is room for %3. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. „%1“ kann nicht so viele Dateien und Ordner aufnehmen, wie die Synchronisierung anlegt: Sie braucht Platz für %2, Platz ist für %3. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>How many files and folders the destination can take is not known.</source>
        <translation>Wie viele Dateien und Ordner das Ziel aufnehmen kann, ist nicht bekannt.</translation>
    </message>
    <message>
        <source>Sync failed. The playlist &apos;%1&apos; was written by the sync of another list, &apos;%2&apos;, and would be overwritten. Give this list&apos;s file another name, or sync it to another folder. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Die Wiedergabeliste „%1“ wurde von der Synchronisierung einer anderen Liste, „%2“, geschrieben und würde überschrieben. Geben Sie der Datei dieser Liste einen anderen Namen, oder synchronisieren Sie sie in einen anderen Ordner. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Sync failed. The item would be written as &apos;%1&apos;, a name the sync keeps for its own files. Rename the item. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Das Element würde als „%1“ geschrieben, ein Name, den die Synchronisierung für ihre eigenen Dateien braucht. Benennen Sie das Element um. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Remove the selected folders and keep the files and folders in them
Remove Folder, Keep Contents</source>
        <translation>Die ausgewählten Ordner entfernen und die Dateien und Ordner darin behalten
Ordner entfernen, Inhalt behalten</translation>
    </message>
    <message>
        <source>Sync failed. %1 item(s) would be written under the same name as another item of their folder. They are selected: rename, move or remove them. Nothing was copied.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. %1 Element(e) würden unter demselben Namen geschrieben wie ein anderes Element ihres Ordners. Sie sind ausgewählt: Benennen Sie sie um, verschieben oder entfernen Sie sie. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Sync failed. The source file &apos;%1&apos; does not exist. Choose &quot;Skip missing files&quot; to sync the other files.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Die Quelldatei „%1“ existiert nicht. Wählen Sie „Fehlende Dateien überspringen“, um die übrigen Dateien zu synchronisieren.</translation>
    </message>
    <message>
        <source>Sync failed. The source files of %2 items do not exist, the first &apos;%1&apos;. They are selected. Choose &quot;Skip missing files&quot; to sync the other files.</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Die Quelldateien von %2 Elementen existieren nicht, die erste ist „%1“. Sie sind ausgewählt. Wählen Sie „Fehlende Dateien überspringen“, um die übrigen Dateien zu synchronisieren.</translation>
    </message>
    <message>
        <source>%1 missing file(s) skipped.</source>
        <translation>%1 fehlende Datei(en) übersprungen.</translation>
    </message>
    <message>
        <source>The skipped files are selected; Select Missing Files finds them again.</source>
        <translation>Die übersprungenen Dateien sind ausgewählt; „Fehlende Dateien auswählen“ findet sie wieder.</translation>
    </message>
    <message>
        <source>Missing files to skip: %1</source>
        <translation>Fehlende Dateien, die übersprungen werden: %1</translation>
    </message>
    <message>
        <source>Sync cancelled. %1 of %2 file(s) copied, %3 of %4 written. The files copied so far stay on the destination.</source>
        <translation>Synchronisierung abgebrochen. %1 von %2 Datei(en) kopiert, %3 von %4 geschrieben. Die bisher kopierten Dateien bleiben auf dem Ziel.</translation>
    </message>
    <message>
        <source>%1

%2 of %3 file(s) were copied before the sync stopped.</source>
        <translation>%1

%2 von %3 Datei(en) wurden kopiert, bevor die Synchronisierung anhielt.</translation>
    </message>
    <message>
        <source>Sync failed. The device of &apos;%1&apos; was disconnected while the sync wrote to it. Connect it again and sync once more.

System error:
%2</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Das Gerät von „%1“ wurde getrennt, während die Synchronisierung darauf schrieb. Schließen Sie es wieder an und synchronisieren Sie noch einmal.

Systemfehler:
%2</translation>
    </message>
    <message>
        <source>%1 (file %2 of %3, %4 of %5 written, about %6 left)</source>
        <translation>%1 (Datei %2 von %3, %4 von %5 geschrieben, noch etwa %6)</translation>
    </message>
    <message>
        <source>The legacy encoding (%2) cannot hold the names of %1 file(s) of the playlist, such as &apos;%3&apos;. They would be written with &quot;?&quot;, and no player would find them.

Do you want to write the playlist in UTF-8 instead, as &apos;%4&apos;?</source>
        <translation>Die alte Zeichenkodierung (%2) kann die Namen von %1 Datei(en) der Wiedergabeliste nicht darstellen, zum Beispiel „%3“. Sie würden mit „?“ geschrieben, und kein Player würde sie finden.

Möchten Sie die Wiedergabeliste stattdessen in UTF-8 als „%4“ schreiben?</translation>
    </message>
    <message>
        <source>The legacy encoding (%2) cannot hold the names of %1 file(s), which the playlist would name with &quot;?&quot;:
%3
Nothing was written. Name the playlist .m3u8 or add --utf8 to write UTF-8, or add --legacy-encoding to write the legacy encoding anyway.</source>
        <translation>Die alte Zeichenkodierung (%2) kann die Namen von %1 Datei(en) nicht darstellen, die die Wiedergabeliste mit „?“ nennen würde:
%3
Es wurde nichts geschrieben. Geben Sie der Wiedergabeliste die Endung .m3u8 oder fügen Sie --utf8 hinzu, um UTF-8 zu schreiben, oder fügen Sie --legacy-encoding hinzu, um trotzdem die alte Kodierung zu schreiben.</translation>
    </message>
    <message>
        <source>%1 of %2 files shown</source>
        <translation>%1 von %2 Dateien angezeigt</translation>
    </message>
    <message>
        <source>%1 of %2 files shown, %3, %4</source>
        <translation>%1 von %2 Dateien angezeigt, %3, %4</translation>
    </message>
    <message>
        <source>The list is empty.

Add Folder (%1) adds a folder of music with everything in it.
Add File(s) (%2) adds single files or playlists.
Or drop files and folders here from the file manager.</source>
        <translation>Die Liste ist leer.

Ordner hinzufügen (%1) fügt einen Musikordner mit allem, was darin ist, hinzu.
Datei(en) hinzufügen (%2) fügt einzelne Dateien oder Wiedergabelisten hinzu.
Oder ziehen Sie Dateien und Ordner aus dem Dateimanager hierher.</translation>
    </message>
    <message>
        <source>Files found: %1, added: %2</source>
        <translation>Dateien gefunden: %1, hinzugefügt: %2</translation>
    </message>
    <message>
        <source>The destination cannot rename a file over another, so each file was written under its own name. If a sync there is interrupted, a file can be left incomplete; the next sync writes it again.</source>
        <translation>Das Ziel kann eine Datei nicht durch Umbenennen ersetzen, deshalb wurde jede Datei direkt unter ihrem Namen geschrieben. Wird eine Synchronisierung dorthin unterbrochen, kann eine Datei unvollständig bleiben; die nächste Synchronisierung schreibt sie neu.</translation>
    </message>
    <message>
        <source>The destination does not keep the files&apos; permissions.</source>
        <translation>Das Ziel speichert die Zugriffsrechte der Dateien nicht.</translation>
    </message>
    <message>
        <source>The destination does not keep locks, so temporary files that an interrupted sync left there are not removed.</source>
        <translation>Das Ziel unterstützt keine Sperren, deshalb werden temporäre Dateien, die eine unterbrochene Synchronisierung dort hinterlassen hat, nicht entfernt.</translation>
    </message>
    <message>
        <source>The destination cannot be told to write everything out: let the device finish before you unplug it.</source>
        <translation>Das Ziel kann nicht angewiesen werden, alles fertig zu schreiben: Lassen Sie das Gerät fertig werden, bevor Sie es abziehen.</translation>
    </message>
    <message>
        <source>Create new folder in the selected location
New Folder (Ctrl+Shift+N)</source>
        <translation>Einen neuen Ordner an der ausgewählten Stelle anlegen
Neuer Ordner (Strg+Umschalt+N)</translation>
    </message>
    <message>
        <source>Add file(s) to the selected location
Add File(s) (Insert)</source>
        <translation>Datei(en) an der ausgewählten Stelle hinzufügen
Datei(en) hinzufügen (Einfg)</translation>
    </message>
    <message>
        <source>Remove the selected items
Remove (Delete)</source>
        <translation>Die ausgewählten Elemente entfernen
Entfernen (Entf)</translation>
    </message>
    <message>
        <source>Cut the selection and keep it for Paste
Cut (Ctrl+X)</source>
        <translation>Die Auswahl ausschneiden und zum Einfügen bereithalten
Ausschneiden (Strg+X)</translation>
    </message>
    <message>
        <source>Copy the selection and keep it for Paste
Copy (Ctrl+C)</source>
        <translation>Die Auswahl kopieren und zum Einfügen bereithalten
Kopieren (Strg+C)</translation>
    </message>
    <message>
        <source>Insert the cut or copied items
Paste (Ctrl+V)</source>
        <translation>Die ausgeschnittenen oder kopierten Elemente einfügen
Einfügen (Strg+V)</translation>
    </message>
    <message>
        <source>Move the selected items up among their siblings
Move Up (Alt+Up)</source>
        <translation>Die ausgewählten Elemente innerhalb ihres Ordners nach oben verschieben
Nach oben (Alt+Hoch)</translation>
    </message>
    <message>
        <source>Move the selected items down among their siblings
Move Down (Alt+Down)</source>
        <translation>Die ausgewählten Elemente innerhalb ihres Ordners nach unten verschieben
Nach unten (Alt+Herunter)</translation>
    </message>
    <message>
        <source>Show the properties of the selected file
Properties (Alt+Enter)</source>
        <translation>Die Eigenschaften der ausgewählten Datei anzeigen
Eigenschaften (Alt+Enter)</translation>
    </message>
    <message>
        <source>Play the selected file
Play</source>
        <translation>Die ausgewählte Datei abspielen
Abspielen</translation>
    </message>
    <message>
        <source>Start the sync operation
Sync (Ctrl+Shift+Y)</source>
        <translation>Die Synchronisierung starten
Synchronisieren (Strg+Umschalt+Y)</translation>
    </message>
    <message>
        <source>Rename the selected folder
Rename (F2)</source>
        <translation>Den ausgewählten Ordner umbenennen
Umbenennen (F2)</translation>
    </message>
    <message>
        <source>Open the folder that holds this file
Open File Location</source>
        <translation>Den Ordner öffnen, der diese Datei enthält
Speicherort öffnen</translation>
    </message>
    <message>
        <source>Choose the columns that the file view shows
Choose Columns</source>
        <translation>Die Spalten wählen, die die Dateiansicht zeigt
Spalten wählen</translation>
    </message>
    <message>
        <source>Create a folder for each artist
Create Artist Folder</source>
        <translation>Für jeden Interpreten einen Ordner anlegen
Interpretenordner anlegen</translation>
    </message>
    <message>
        <source>Create a folder for each album
Create Album Folder</source>
        <translation>Für jedes Album einen Ordner anlegen
Albumordner anlegen</translation>
    </message>
    <message>
        <source>Add a folder with its subfolders as folders of the list
Keep Folder Structure</source>
        <translation>Einen Ordner mit seinen Unterordnern als Ordner der Liste hinzufügen
Ordnerstruktur beibehalten</translation>
    </message>
    <message>
        <source>Write the list&apos;s files into a playlist
Create Playlist</source>
        <translation>Die Dateien der Liste in eine Wiedergabeliste schreiben
Wiedergabeliste erstellen</translation>
    </message>
    <message>
        <source>Show the program&apos;s version history
Version History</source>
        <translation>Die Versionsgeschichte des Programms anzeigen
Versionsgeschichte</translation>
    </message>
    <message>
        <source>Show the program&apos;s terms of use
Terms of Use</source>
        <translation>Die Nutzungsbedingungen des Programms anzeigen
Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Select the files of the list that are missing
Select Missing Files</source>
        <translation>Die Dateien der Liste auswählen, die fehlen
Fehlende Dateien auswählen</translation>
    </message>
    <message>
        <source>Add the audio files of a folder and its subfolders to the selected location
Add Folder (Ctrl+Shift+O)</source>
        <translation>Die Audiodateien eines Ordners und seiner Unterordner an der ausgewählten Stelle hinzufügen
Ordner hinzufügen (Strg+Umschalt+O)</translation>
    </message>
    <message>
        <source>Save the current sync list to its file
Save (Ctrl+S)</source>
        <translation>Die aktuelle Sync-Liste in ihre Datei speichern
Speichern (Strg+S)</translation>
    </message>
    <message>
        <source>Empty the list of recently opened sync lists
Clear Recent</source>
        <translation>Die Liste der zuletzt geöffneten Sync-Listen leeren
Liste leeren</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Create a new sync list
New</source>
        <translation>Eine neue Sync-Liste anlegen
Neu</translation>
    </message>
    <message>
        <source>Open an existing sync list
Open</source>
        <translation>Eine vorhandene Sync-Liste öffnen
Öffnen</translation>
    </message>
    <message>
        <source>Save the current sync list as a new file
Save As</source>
        <translation>Die aktuelle Sync-Liste in einer neuen Datei speichern
Speichern unter</translation>
    </message>
    <message>
        <source>Show the program&apos;s information, version number and copyright
About</source>
        <translation>Informationen, Versionsnummer und Copyright des Programms anzeigen
Über</translation>
    </message>
    <message>
        <source>Quit Corvalen; asks first to save unsaved changes
Exit</source>
        <translation>Corvalen beenden; fragt vorher, ob ungespeicherte Änderungen gespeichert werden sollen
Beenden</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle Status Bar</source>
        <translation>Die Statusleiste ein- oder ausblenden
Statusleiste ein/aus</translation>
    </message>
    <message>
        <source>Press Esc to cancel</source>
        <translation>Zum Abbrechen Esc drücken</translation>
    </message>
    <message>
        <source> </source>
        <translation> </translation>
    </message>
    <message>
        <source>Writing playlists...</source>
        <translation>Wiedergabelisten werden geschrieben...</translation>
    </message>
    <message>
        <source>remove      %1 (%2)</source>
        <translation>entfernen     %1 (%2)</translation>
    </message>
    <message>
        <source>keep        %1 (changed since it was synced)</source>
        <translation>behalten      %1 (seit der Synchronisierung geändert)</translation>
    </message>
    <message>
        <source>Files to remove: %1 (%2)</source>
        <translation>Zu entfernende Dateien: %1 (%2)</translation>
    </message>
    <message>
        <source>Changed since they were synced, kept: %1</source>
        <translation>Seit der Synchronisierung geändert, behalten: %1</translation>
    </message>
    <message>
        <source>%1 file(s) no longer in the list removed, %2 freed, %3 folder(s) removed.</source>
        <translation>%1 Datei(en), die nicht mehr in der Liste sind, entfernt, %2 frei geworden, %3 Ordner entfernt.</translation>
    </message>
    <message>
        <source>Kept, changed since it was synced: %1</source>
        <translation>Behalten, seit der Synchronisierung geändert: %1</translation>
    </message>
    <message>
        <source>Not removed: %1</source>
        <translation>Nicht entfernt: %1</translation>
    </message>
    <message>
        <source>Removed: %1</source>
        <translation>Entfernt: %1</translation>
    </message>
    <message>
        <source>Removing the files no longer in the list...</source>
        <translation>Die Dateien, die nicht mehr in der Liste sind, werden entfernt...</translation>
    </message>
    <message>
        <source>Select destination location to Sync.

Note: Existing files will be overwritten.</source>
        <translation>Wählen Sie den Zielort für die Synchronisierung.

Hinweis: Vorhandene Dateien werden überschrieben.</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Playlists to write: %1</source>
        <translation>Zu schreibende Wiedergabelisten: %1</translation>
    </message>
    <message>
        <source>new folder  %1</source>
        <translation>neuer Ordner  %1</translation>
    </message>
    <message>
        <source>new file    %1 (%2)</source>
        <translation>neue Datei    %1 (%2)</translation>
    </message>
    <message>
        <source>overwrite   %1 (%2)</source>
        <translation>überschreiben %1 (%2)</translation>
    </message>
    <message>
        <source>missing     %1</source>
        <translation>fehlt         %1</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>Date modified</source>
        <translation>Geändert am</translation>
    </message>
    <message>
        <source>Date accessed</source>
        <translation>Letzter Zugriff</translation>
    </message>
    <message>
        <source>Track#</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Bit rate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>CORVALEN - TERM OF USE

Corvalen is provided &quot;as is&quot;, without warranty of any kind, express or implied,
including but not limited to the warranties of merchantability, fitness for a
particular purpose and noninfringement.

1. You may install and use Corvalen on any number of computers.
2. You may copy and give away Corvalen unchanged and free of charge.
3. You are responsible for the files you copy with Corvalen. Copy only music that
   you have the right to copy, and keep a backup of the files on your player.
4. Corvalen changes no file that you add to a list. It writes the files of a sync
   into the folder that you choose, and may replace files there that have the
   same names.

In no event shall the authors or copyright holders be liable for any claim,
damages or other liability, whether in an action of contract, tort or otherwise,
arising from, out of or in connection with Corvalen or the use or other dealings
in Corvalen.

Copyright © 2026 Meltharon. All rights reserved.
</source>
        <translation>CORVALEN - NUTZUNGSBEDINGUNGEN

Corvalen wird „wie besehen“ bereitgestellt, ohne jede ausdrückliche oder
stillschweigende Gewährleistung, einschließlich, aber nicht beschränkt auf die
Gewährleistung der Marktgängigkeit, der Eignung für einen bestimmten Zweck und
der Nichtverletzung von Rechten Dritter.

1. Sie dürfen Corvalen auf beliebig vielen Computern installieren und nutzen.
2. Sie dürfen Corvalen unverändert und kostenlos kopieren und weitergeben.
3. Sie sind für die Dateien verantwortlich, die Sie mit Corvalen kopieren. Kopieren
   Sie nur Musik, die Sie kopieren dürfen, und bewahren Sie eine Sicherung der
   Dateien auf Ihrem Player auf.
4. Corvalen verändert keine Datei, die Sie zu einer Liste hinzufügen. Es schreibt
   die Dateien einer Synchronisierung in den Ordner, den Sie wählen, und kann dort
   Dateien mit gleichem Namen ersetzen.

In keinem Fall haften die Autoren oder Rechteinhaber für Ansprüche, Schäden oder
sonstige Verpflichtungen, ob aus Vertrag, unerlaubter Handlung oder anderweitig,
die aus Corvalen, seiner Nutzung oder sonstigem Umgang mit Corvalen entstehen
oder damit in Verbindung stehen.

Copyright © 2026 Meltharon. Alle Rechte vorbehalten.
</translation>
    </message>
    <message>
        <source>UTF-8 Playlist Files (*.m3u8);;Legacy Playlist Files (*.m3u)</source>
        <translation>UTF-8-Wiedergabelisten (*.m3u8);;Wiedergabelisten in alter Kodierung (*.m3u)</translation>
    </message>
    <message>
        <source>The file is missing: %1</source>
        <translation>Die Datei fehlt: %1</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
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
        <source>&amp;Clear Recent</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>Create Play&amp;list...</source>
        <translation>Wiedergabe&amp;liste erstellen...</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>Propert&amp;ies</source>
        <translation>Eigenschaf&amp;ten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>C&amp;hoose Columns...</source>
        <translation>Spalten &amp;wählen...</translation>
    </message>
    <message>
        <source>Choose Columns...</source>
        <translation>Spalten wählen...</translation>
    </message>
    <message>
        <source>Select &amp;Missing Files</source>
        <translation>&amp;Fehlende Dateien auswählen</translation>
    </message>
    <message>
        <source>&amp;Version History</source>
        <translation>&amp;Versionsgeschichte</translation>
    </message>
    <message>
        <source>&amp;Terms of Use</source>
        <translation>&amp;Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>&amp;About Corvalen...</source>
        <translation>&amp;Über Corvalen...</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Add File(s)</source>
        <translation>Datei(en) hinzufügen</translation>
    </message>
    <message>
        <source>Add &amp;Folder...</source>
        <translation>&amp;Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>E&amp;ntfernen</translation>
    </message>
    <message>
        <source>Remove Folder, &amp;Keep Contents</source>
        <translation>Ordner entfernen, &amp;Inhalt behalten</translation>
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
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Ab&amp;spielen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>S&amp;ync...</source>
        <translation>S&amp;ynchronisieren...</translation>
    </message>
    <message>
        <source>Sync...</source>
        <translation>Synchronisieren...</translation>
    </message>
    <message>
        <source>Rena&amp;me</source>
        <translation>U&amp;mbenennen</translation>
    </message>
    <message>
        <source>&amp;Open File Location</source>
        <translation>Speicherort ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Size All Columns to Fit</source>
        <translation>Alle Spalten an Inhalt anpassen</translation>
    </message>
    <message>
        <source>&amp;Reset to Default</source>
        <translation>&amp;Standard wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Keep Folder Structure</source>
        <translation>Ordner&amp;struktur beibehalten</translation>
    </message>
    <message>
        <source>Create &amp;Artist Folder</source>
        <translation>&amp;Interpretenordner anlegen</translation>
    </message>
    <message>
        <source>Create A&amp;lbum Folder</source>
        <translation>&amp;Albumordner anlegen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation>Alle zuklappen</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Filter by name, title, artist or album</source>
        <translation>Nach Name, Titel, Interpret oder Album filtern</translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 of %2 files selected, %3, %4</source>
        <translation>%1 von %2 Dateien ausgewählt, %3, %4</translation>
    </message>
    <message>
        <source>%1 file, %2, %3</source>
        <translation>%1 Datei, %2, %3</translation>
    </message>
    <message>
        <source>%1 files, %2, %3</source>
        <translation>%1 Dateien, %2, %3</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>not an M3U playlist (empty, or the first line is not #EXTM3U)</source>
        <translation>keine M3U-Wiedergabeliste (leer, oder die erste Zeile ist nicht #EXTM3U)</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1: .lst playlists are not read</source>
        <translation>%1: .lst-Wiedergabelisten werden nicht gelesen</translation>
    </message>
    <message>
        <source>cancelled; &apos;%1&apos; was left as it was</source>
        <translation>abgebrochen; „%1“ blieb unverändert</translation>
    </message>
    <message>
        <source>Added %1 file(s) to &apos;%2&apos;.</source>
        <translation>%1 Datei(en) zu „%2“ hinzugefügt.</translation>
    </message>
    <message>
        <source>%1: not a SyncList file: %2</source>
        <translation>%1: keine SyncList-Datei: %2</translation>
    </message>
    <message>
        <source>%1: kept the row of missing file &apos;%2&apos;: %3</source>
        <translation>%1: Zeile der fehlenden Datei „%2“ behalten: %3</translation>
    </message>
    <message>
        <source>%1: left missing file &apos;%2&apos; out of the playlist: %3</source>
        <translation>%1: fehlende Datei „%2“ nicht in die Wiedergabeliste aufgenommen: %3</translation>
    </message>
    <message>
        <source>Try &apos;corvalen-cli --help&apos; for more information.</source>
        <translation>Mit „corvalen-cli --help“ erhalten Sie weitere Informationen.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>missing arguments</source>
        <translation>Argumente fehlen</translation>
    </message>
    <message>
        <source>too many arguments</source>
        <translation>zu viele Argumente</translation>
    </message>
    <message>
        <source>an empty file name</source>
        <translation>ein leerer Dateiname</translation>
    </message>
    <message>
        <source>add: --flat and --artist-folders exclude each other</source>
        <translation>add: --flat und --artist-folders schließen einander aus</translation>
    </message>
    <message>
        <source>add: --album-folders needs --artist-folders (album folders go inside artist folders)</source>
        <translation>add: --album-folders braucht --artist-folders (Albumordner liegen in Interpretenordnern)</translation>
    </message>
    <message>
        <source>add: %1 (LIST.xml and at least one PATH)</source>
        <translation>add: %1 (LISTE.xml und mindestens ein PFAD)</translation>
    </message>
    <message>
        <source>list: %1 (LIST.xml)</source>
        <translation>list: %1 (LISTE.xml)</translation>
    </message>
    <message>
        <source>sync: %1 (LIST.xml and DEST)</source>
        <translation>sync: %1 (LISTE.xml und ZIEL)</translation>
    </message>
    <message>
        <source>export: --legacy-encoding and --utf8 exclude each other</source>
        <translation>export: --legacy-encoding und --utf8 schließen einander aus</translation>
    </message>
    <message>
        <source>export: %1 (LIST.xml and OUT)</source>
        <translation>export: %1 (LISTE.xml und AUSGABE)</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>info: no file given</source>
        <translation>info: keine Datei angegeben</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>%1: is the sync list itself; choose another playlist name</source>
        <translation>%1: ist die Sync-Liste selbst; wählen Sie einen anderen Namen für die Wiedergabeliste</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>the playlist of the destination</source>
        <translation>die Wiedergabeliste des Ziels</translation>
    </message>
    <message>
        <source>%1 and %2: the same name</source>
        <translation>%1 und %2: derselbe Name</translation>
    </message>
    <message>
        <source>skipped: %1</source>
        <translation>übersprungen: %1</translation>
    </message>
    <message>
        <source>skipped: %1: %2</source>
        <translation>übersprungen: %1: %2</translation>
    </message>
    <message>
        <source>%1: the destination folder does not exist</source>
        <translation>%1: der Zielordner existiert nicht</translation>
    </message>
    <message>
        <source>%1: the destination is not a folder</source>
        <translation>%1: das Ziel ist kein Ordner</translation>
    </message>
    <message>
        <source>it holds a document type declaration</source>
        <translation>sie enthält eine Dokumenttyp-Deklaration</translation>
    </message>
    <message>
        <source>its root element is &lt;%1&gt;, not &lt;SyncList&gt;</source>
        <translation>ihr Wurzelelement ist &lt;%1&gt;, nicht &lt;SyncList&gt;</translation>
    </message>
    <message>
        <source>an element has more than %1 attributes</source>
        <translation>ein Element hat mehr als %1 Attribute</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>the document could not be written</source>
        <translation>das Dokument konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>About Corvalen</source>
        <translation>Über Corvalen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 Meltharon. All rights reserved.</source>
        <translation>Copyright © 2026 Meltharon. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>This program is free to use and to give away under the &lt;a href=&quot;%1&quot;&gt;Terms of Use&lt;/a&gt;.</source>
        <translation>Dieses Programm darf gemäß den &lt;a href=&quot;%1&quot;&gt;Nutzungsbedingungen&lt;/a&gt; frei genutzt und weitergegeben werden.</translation>
    </message>
    <message>
        <source>Choose Columns</source>
        <translation>Spalten wählen</translation>
    </message>
    <message>
        <source>Select the columns you want to see in this view. Move Up and Move Down arrange them.</source>
        <translation>Wählen Sie die Spalten, die diese Ansicht zeigen soll. Mit „Nach oben“ und „Nach unten“ ordnen Sie sie an.</translation>
    </message>
    <message>
        <source>Co&amp;lumns:</source>
        <translation>&amp;Spalten:</translation>
    </message>
    <message>
        <source>&amp;Width of selected column (in pixels):</source>
        <translation>&amp;Breite der ausgewählten Spalte (in Pixeln):</translation>
    </message>
    <message>
        <source>Choose the folder to sync to</source>
        <translation>Ordner wählen, in den synchronisiert wird</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Devices:</source>
        <translation>&amp;Geräte:</translation>
    </message>
    <message>
        <source>&amp;Portable file names (for players and memory cards)</source>
        <translation>&amp;Portable Dateinamen (für Player und Speicherkarten)</translation>
    </message>
    <message>
        <source>Copy every file &amp;again</source>
        <translation>Jede Datei &amp;erneut kopieren</translation>
    </message>
    <message>
        <source>Write play&amp;lists onto the destination</source>
        <translation>Wiedergabe&amp;listen auf das Ziel schreiben</translation>
    </message>
    <message>
        <source>&amp;Remove files that were synced before but are no longer in the list</source>
        <translation>&amp;Zuvor synchronisierte Dateien entfernen, die nicht mehr in der Liste sind</translation>
    </message>
    <message>
        <source>Skip &amp;missing files</source>
        <translation>&amp;Fehlende Dateien überspringen</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Synchronisieren</translation>
    </message>
    <message>
        <source>Destination &amp;folder:</source>
        <translation>Ziel&amp;ordner:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Free space</source>
        <translation>Freier Platz</translation>
    </message>
    <message>
        <source>&amp;Sync</source>
        <translation>&amp;Synchronisieren</translation>
    </message>
    <message>
        <source>Choose the folder to sync to.</source>
        <translation>Wählen Sie den Ordner, in den synchronisiert wird.</translation>
    </message>
    <message>
        <source>Type the folder&apos;s full path, starting with /.</source>
        <translation>Geben Sie den vollständigen Pfad des Ordners ein, beginnend mit /.</translation>
    </message>
    <message>
        <source>This folder does not exist.</source>
        <translation>Dieser Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>This is a file, not a folder.</source>
        <translation>Dies ist eine Datei, kein Ordner.</translation>
    </message>
    <message>
        <source>This folder cannot be written to.</source>
        <translation>In diesen Ordner kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Audio Files (%1);;MP3 Audio Files (*.mp3);;FLAC Audio Files (*.flac);;Ogg Audio Files (*.ogg *.oga *.opus);;MPEG-4 Audio Files (*.m4a *.m4b);;Playlist Files (*.m3u *.m3u8);;All Files (*)</source>
        <translation>Audiodateien (%1);;MP3-Audiodateien (*.mp3);;FLAC-Audiodateien (*.flac);;Ogg-Audiodateien (*.ogg *.oga *.opus);;MPEG-4-Audiodateien (*.m4a *.m4b);;Wiedergabelisten (*.m3u *.m3u8);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Remove Folder, Keep Contents</source>
        <translation>Ordner entfernen, Inhalt behalten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Drag and Drop</source>
        <translation>Ziehen und Ablegen</translation>
    </message>
    <message>
        <source>The sync list to open.</source>
        <translation>Die zu öffnende Sync-Liste.</translation>
    </message>
    <message>
        <source>No application could be started to open this file.</source>
        <translation>Kein Programm konnte gestartet werden, um diese Datei zu öffnen.</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>SyncList Files (*.xml)</source>
        <translation>SyncList-Dateien (*.xml)</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Rockbox</source>
        <translation>Rockbox</translation>
    </message>
    <message>
        <source>Car stereo / simple MP3 player</source>
        <translation>Autoradio / einfacher MP3-Player</translation>
    </message>
    <message>
        <source>Generic card</source>
        <translation>Allgemeine Speicherkarte</translation>
    </message>
    <message>
        <source>Files to convert: %1 (estimated %2)</source>
        <translation>Umzuwandelnde Dateien: %1 (geschätzt %2)</translation>
    </message>
    <message>
        <source>convert     %1 (about %2)</source>
        <translation>umwandeln     %1 (etwa %2)</translation>
    </message>
    <message>
        <source>Sync failed. Could not convert file &apos;%1&apos;.

%2</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Die Datei „%1“ konnte nicht umgewandelt werden.

%2</translation>
    </message>
    <message>
        <source>Sync stopped. There is no longer enough free space in &apos;%1&apos; for &apos;%2&apos;.

The converted file needs %3, and %4 is free. It was not written.</source>
        <translation>Synchronisierung angehalten. In „%1“ ist nicht mehr genug Platz frei für „%2“.

Die umgewandelte Datei braucht %3, frei sind %4. Sie wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>Converting %1 (%2 of %3 files converted)</source>
        <translation>%1 wird umgewandelt (%2 von %3 Dateien umgewandelt)</translation>
    </message>
    <message>
        <source>Sync failed. Could not make the folder for the converted files.

%1</source>
        <translation>Die Synchronisierung ist fehlgeschlagen. Der Ordner für die umgewandelten Dateien konnte nicht angelegt werden.

%1</translation>
    </message>
    <message>
        <source>%1, %2 of %3 converted</source>
        <translation>%1, %2 von %3 umgewandelt</translation>
    </message>
    <message>
        <source>Folder images to write: %1</source>
        <translation>Zu schreibende Ordnerbilder: %1</translation>
    </message>
    <message>
        <source>%1 folder image(s) written.</source>
        <translation>%1 Ordnerbild(er) geschrieben.</translation>
    </message>
    <message>
        <source>The files in %1 could not be put in the list&apos;s order:
%2</source>
        <translation>Die Dateien in %1 konnten nicht in die Reihenfolge der Liste gebracht werden:
%2</translation>
    </message>
    <message>
        <source>%1 folder(s) put in the list&apos;s order.</source>
        <translation>%1 Ordner in die Reihenfolge der Liste gebracht.</translation>
    </message>
    <message>
        <source>The destination does not keep the list&apos;s order in %1 folder(s): a player may play their files in another order.</source>
        <translation>Das Ziel behält die Reihenfolge der Liste in %1 Ordner(n) nicht bei: Ein Player spielt ihre Dateien womöglich in anderer Reihenfolge.</translation>
    </message>
    <message>
        <source>Usage: corvalen-cli COMMAND [ARGUMENTS]

Corvalen&apos;s command-line companion: the same engine as the desktop program, without a window.

Commands:
  info FILE...    print what Corvalen reads from each audio file (tags, MPEG stream,
                  file facts) as one JSON object per line
  add LIST.xml [--artist-folders [--album-folders] | --flat] PATH...
                  add audio files, M3U/M3U8 playlists and folders at the end of the sync
                  list LIST.xml (made when it does not exist); a folder adds every
                  audio file under it in path order (subfolders too, playlists, hidden
                  entries and links to folders not) into list folders that repeat the
                  folder and its subfolders
      --artist-folders  file each song into a folder per artist instead
      --album-folders   and, inside it, into a folder per album
      --flat            add a folder&apos;s files without folders, one after another
  list LIST.xml [--paths]
                  print the sync list as a tree: two blanks per level, folders end
                  with &apos;/&apos;, files by name (by full path with --paths), a file that
                  cannot be opened marked &apos;(missing)&apos;
  sync LIST.xml DEST [--profile NAME] [--keep-names] [--ascii-names] [--all]
                  [--playlists] [--cover-file NAME [--cover-size N]] [--keep-order]
                  [--remove-stale] [--skip-missing] [--dry-run]
                  [--convert-to mp3|opus|aac|none [--quality Q] [--keep-formats LIST]]
                  check the list, then copy it into the existing folder DEST: a
                  directory per folder, files of the same name replaced unless
                  unchanged (same size, modification time within 2 seconds),
                  nothing deleted unless asked; names made valid for FAT32, exFAT
                  and NTFS; refused before copying when the files do not fit; the
                  device flushed before success is reported; Ctrl-C cancels
      --profile NAME  start from the settings of a kind of device: phone, rockbox,
                    car (car stereo or simple MP3 player: other formats are
                    converted to MP3) or card; the other options add to them
      --keep-names  write names as the list holds them (for a Linux file system)
      --ascii-names  write names in 7-bit ASCII: accents dropped (e for é, ss
                    for ß), other characters as &apos;_&apos;
      --all         copy every file again, unchanged ones too
      --playlists   also write FOLDER.m3u8 into each folder that holds files and
                    LIST.m3u8 with every file into DEST, paths relative to them
      --cover-file NAME  write a folder image NAME (e.g. cover.jpg) into each folder
                    that holds files, from the first file&apos;s embedded cover or the
                    source folder&apos;s cover, folder or front image, as baseline JPEG
      --cover-size N  scale folder images down to at most N pixels wide and high
      --keep-order  after the sync, put each folder&apos;s entries in the list&apos;s order,
                    for players that play a folder in directory order
      --remove-stale  remove the files an earlier sync of this list wrote that the
                    list no longer holds, when they are unchanged (never other files)
      --skip-missing  leave out the files whose source is missing and name them,
                    instead of stopping before anything is copied
      --dry-run     print each folder to make, file to copy, overwrite or convert,
                    missing file to leave out and file to remove, then the totals
                    and the free space; change nothing
      --convert-to FORMAT  convert the files the device cannot play (by default the
                    lossless ones: FLAC, ALAC) to mp3, opus or aac (.m4a) on the way,
                    with their tags and cover; converted once: a later sync converts
                    again only a changed source or other settings; none: copy all
      --quality Q   mp3: V0..V9 (default V2) or 128k..320k; opus: 6k..510k (default
                    128k); aac: 32k..320k (default 192k)
      --keep-formats LIST  the formats copied as they are, comma-separated from
                    mp3, aac, vorbis, opus, flac, alac (default mp3,aac,vorbis,opus;
                    none: convert every file not already in the target&apos;s format)
  export LIST.xml OUT [--legacy-encoding|--utf8]
                  write the list&apos;s files as an extended M3U playlist, in the legacy
                  8-bit encoding for a name ending in .m3u, else in UTF-8; fails when
                  the legacy encoding cannot hold a file&apos;s name, unless told
      --legacy-encoding  write the legacy encoding, names it cannot hold with &apos;?&apos;
      --utf8        write UTF-8, whatever the name

Options:
  -h, --help      show this help and exit
  -V, --version   show the version and exit
  --              end of options: what follows are file names

Exit status: 0 on success (for sync --dry-run: the plan was printed, also when it
does not fit), 1 when a file could not be read or written or the sync failed or did
not fit, 2 on a usage error, 130 when Ctrl-C cancelled a sync or an add (143 for
SIGTERM, 129 for SIGHUP, which cancel the same way).
</source>
        <translation>Aufruf: corvalen-cli BEFEHL [ARGUMENTE]

Der Kommandozeilenbegleiter von Corvalen: derselbe Kern wie das Desktop-Programm, ohne Fenster.

Befehle:
  info DATEI...   gibt aus, was Corvalen aus jeder Audiodatei liest (Tags, MPEG-Datenstrom,
                  Dateiangaben), als ein JSON-Objekt pro Zeile
  add LISTE.xml [--artist-folders [--album-folders] | --flat] PFAD...
                  fügt Audiodateien, M3U/M3U8-Wiedergabelisten und Ordner am Ende der
                  Sync-Liste LISTE.xml hinzu (die angelegt wird, wenn es sie nicht gibt);
                  ein Ordner fügt jede Audiodatei darunter in Pfadreihenfolge hinzu
                  (auch aus Unterordnern; nicht Wiedergabelisten, versteckte Einträge und
                  Verknüpfungen auf Ordner), in Listenordner, die den Ordner und seine
                  Unterordner nachbilden
      --artist-folders  legt stattdessen jedes Stück in einen Ordner je Interpret
      --album-folders   und darin in einen Ordner je Album
      --flat            fügt die Dateien eines Ordners ohne Ordner nacheinander hinzu
  list LISTE.xml [--paths]
                  gibt die Sync-Liste als Baum aus: zwei Leerzeichen je Ebene, Ordner
                  enden mit &apos;/&apos;, Dateien mit Namen (mit --paths mit vollem Pfad), eine
                  Datei, die nicht geöffnet werden kann, mit &apos;(missing)&apos; markiert
  sync LISTE.xml ZIEL [--profile NAME] [--keep-names] [--ascii-names] [--all]
                  [--playlists] [--cover-file NAME [--cover-size N]] [--keep-order]
                  [--remove-stale] [--skip-missing] [--dry-run]
                  [--convert-to mp3|opus|aac|none [--quality Q] [--keep-formats LISTE]]
                  prüft die Liste und kopiert sie dann in den vorhandenen Ordner ZIEL:
                  ein Verzeichnis je Ordner, Dateien gleichen Namens ersetzt, außer
                  unveränderte (gleiche Größe, Änderungszeit innerhalb von 2 Sekunden),
                  nichts gelöscht, außer auf Wunsch; Namen gültig für FAT32, exFAT und
                  NTFS gemacht; vor dem Kopieren abgelehnt, wenn die Dateien nicht
                  passen; das Gerät fertig beschrieben, bevor Erfolg gemeldet wird;
                  Strg-C bricht ab
      --profile NAME  beginnt mit den Einstellungen einer Geräteart: phone, rockbox,
                    car (Autoradio oder einfacher MP3-Player: andere Formate werden
                    in MP3 umgewandelt) oder card; die anderen Optionen kommen hinzu
      --keep-names  schreibt die Namen so, wie die Liste sie enthält (für ein
                    Linux-Dateisystem)
      --ascii-names  schreibt Namen in 7-Bit-ASCII: Akzente entfallen (e für é, ss
                    für ß), andere Zeichen als &apos;_&apos;
      --all         kopiert jede Datei erneut, auch unveränderte
      --playlists   schreibt außerdem ORDNER.m3u8 in jeden Ordner, der Dateien enthält,
                    und LISTE.m3u8 mit allen Dateien nach ZIEL, Pfade relativ zu ihnen
      --cover-file NAME  schreibt ein Ordnerbild NAME (z. B. cover.jpg) in jeden Ordner,
                    der Dateien enthält, aus dem eingebetteten Cover der ersten Datei
                    oder dem cover-, folder- oder front-Bild des Quellordners, als
                    Baseline-JPEG
      --cover-size N  verkleinert Ordnerbilder auf höchstens N Pixel Breite und Höhe
      --keep-order  bringt nach der Synchronisierung die Einträge jedes Ordners in
                    die Reihenfolge der Liste, für Player, die einen Ordner in der
                    Reihenfolge seiner Verzeichniseinträge abspielen
      --remove-stale  entfernt die Dateien, die eine frühere Synchronisierung dieser
                    Liste geschrieben hat und die die Liste nicht mehr enthält, wenn
                    sie unverändert sind (niemals andere Dateien)
      --skip-missing  lässt die Dateien aus, deren Quelle fehlt, und nennt sie,
                    statt anzuhalten, bevor irgendetwas kopiert wird
      --dry-run     gibt jeden anzulegenden Ordner, jede zu kopierende, zu
                    überschreibende oder umzuwandelnde Datei, jede auszulassende
                    fehlende Datei und jede zu entfernende Datei aus, dann die Summen
                    und den freien Platz; ändert nichts
      --convert-to FORMAT  wandelt die Dateien, die das Gerät nicht abspielen kann
                    (standardmäßig die verlustfreien: FLAC, ALAC), unterwegs in mp3,
                    opus oder aac (.m4a) um, mit ihren Tags und ihrem Cover; nur einmal
                    umgewandelt: eine spätere Synchronisierung wandelt nur eine
                    geänderte Quelle oder bei anderen Einstellungen erneut um; none:
                    alles kopieren
      --quality Q   mp3: V0..V9 (Standard V2) oder 128k..320k; opus: 6k..510k
                    (Standard 128k); aac: 32k..320k (Standard 192k)
      --keep-formats LISTE  die Formate, die unverändert kopiert werden, durch Kommas
                    getrennt aus mp3, aac, vorbis, opus, flac, alac (Standard
                    mp3,aac,vorbis,opus; none: jede Datei umwandeln, die nicht schon
                    im Zielformat ist)
  export LISTE.xml AUSGABE [--legacy-encoding|--utf8]
                  schreibt die Dateien der Liste als erweiterte M3U-Wiedergabeliste, in
                  der alten 8-Bit-Kodierung bei einem Namen auf .m3u, sonst in UTF-8;
                  schlägt fehl, wenn die alte Kodierung den Namen einer Datei nicht
                  darstellen kann, außer auf ausdrücklichen Wunsch
      --legacy-encoding  schreibt die alte Kodierung, Namen, die sie nicht darstellen
                    kann, mit &apos;?&apos;
      --utf8        schreibt UTF-8, was auch immer der Name ist

Optionen:
  -h, --help      zeigt diese Hilfe und beendet das Programm
  -V, --version   zeigt die Version und beendet das Programm
  --              Ende der Optionen: was folgt, sind Dateinamen

Rückgabewert: 0 bei Erfolg (bei sync --dry-run: der Plan wurde ausgegeben, auch wenn
er nicht passt), 1, wenn eine Datei nicht gelesen oder geschrieben werden konnte oder
die Synchronisierung fehlschlug oder nicht passte, 2 bei falschem Aufruf, 130, wenn
Strg-C eine Synchronisierung oder ein Hinzufügen abgebrochen hat (143 bei SIGTERM,
129 bei SIGHUP, die ebenso abbrechen).
</translation>
    </message>
    <message>
        <source>sync: --quality and --keep-formats need --convert-to</source>
        <translation>sync: --quality und --keep-formats brauchen --convert-to</translation>
    </message>
    <message>
        <source>sync: unknown format &apos;%1&apos; for --convert-to (mp3, opus, aac or none)</source>
        <translation>sync: unbekanntes Format „%1“ für --convert-to (mp3, opus, aac oder none)</translation>
    </message>
    <message>
        <source>sync: &apos;%1&apos; is no quality for --convert-to %2</source>
        <translation>sync: „%1“ ist keine Qualität für --convert-to %2</translation>
    </message>
    <message>
        <source>sync: unknown format &apos;%1&apos; for --keep-formats (mp3, aac, vorbis, opus, flac, alac or none)</source>
        <translation>sync: unbekanntes Format „%1“ für --keep-formats (mp3, aac, vorbis, opus, flac, alac oder none)</translation>
    </message>
    <message>
        <source>sync: --quality &apos;%1&apos; is given for --convert-to none</source>
        <translation>sync: --quality „%1“ ist für --convert-to none angegeben</translation>
    </message>
    <message>
        <source>sync: unknown profile &apos;%1&apos; (%2)</source>
        <translation>sync: unbekanntes Profil „%1“ (%2)</translation>
    </message>
    <message>
        <source>sync: --cover-file takes a file name, without &apos;/&apos;</source>
        <translation>sync: --cover-file nimmt einen Dateinamen, ohne &apos;/&apos;</translation>
    </message>
    <message>
        <source>sync: --cover-size takes a number of pixels (0: any size)</source>
        <translation>sync: --cover-size nimmt eine Anzahl Pixel (0: jede Größe)</translation>
    </message>
    <message>
        <source>Writing folder images...</source>
        <translation>Ordnerbilder werden geschrieben...</translation>
    </message>
    <message>
        <source>folder image %1</source>
        <translation>Ordnerbild %1</translation>
    </message>
    <message>
        <source>Copy &amp;FLAC files as they are</source>
        <translation>FLAC-Dateien unverändert &amp;kopieren</translation>
    </message>
    <message>
        <source>AS&amp;CII names only (é as e, ß as ss, others as _)</source>
        <translation>Nur AS&amp;CII-Namen (é als e, ß als ss, andere als _)</translation>
    </message>
    <message>
        <source>Keep the list&apos;s play order in each folder (for car s&amp;tereos and simple players)</source>
        <translation>Reihenfolge der Liste in jedem Ordner beibehalten (für Autoradios und einfache Pla&amp;yer)</translation>
    </message>
    <message>
        <source>Own settings</source>
        <translation>Eigene Einstellungen</translation>
    </message>
    <message>
        <source>Device pr&amp;ofile:</source>
        <translation>Gerä&amp;teprofil:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Folder image</source>
        <translation>Ordnerbild</translation>
    </message>
    <message>
        <source>Embedded in converted files</source>
        <translation>In umgewandelte Dateien eingebettet</translation>
    </message>
    <message>
        <source>Folder image and embedded</source>
        <translation>Ordnerbild und eingebettet</translation>
    </message>
    <message>
        <source> pixels</source>
        <translation> Pixel</translation>
    </message>
    <message>
        <source>any size</source>
        <translation>jede Größe</translation>
    </message>
    <message>
        <source>Co&amp;vers:</source>
        <translation>Co&amp;ver:</translation>
    </message>
    <message>
        <source>Image &amp;name:</source>
        <translation>Bild&amp;name:</translation>
    </message>
    <message>
        <source>Largest si&amp;ze:</source>
        <translation>Größte Abmess&amp;ung:</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Nothing: copy every file as it is</source>
        <translation>Nichts: jede Datei unverändert kopieren</translation>
    </message>
    <message>
        <source>MP3</source>
        <translation>MP3</translation>
    </message>
    <message>
        <source>Opus</source>
        <translation>Opus</translation>
    </message>
    <message>
        <source>AAC (.m4a)</source>
        <translation>AAC (.m4a)</translation>
    </message>
    <message>
        <source>Lossless files &amp;to:</source>
        <translation>Verlustfreie Dateien &amp;in:</translation>
    </message>
    <message>
        <source>&amp;Quality:</source>
        <translation>&amp;Qualität:</translation>
    </message>
</context>
</TS>
