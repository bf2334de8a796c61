<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>About this Application</source>
        <translation>Über dieses Programm</translation>
    </message>
    <message>
        <source>This is a simple application to make a large image file smaller.
It will only convert to and save as &apos;.jpg&apos; image files.

&apos;File -&gt; Save (600 X 450)&apos; saves the image in these proportions at a default quality of 85.

&apos;Fit to Window&apos; resizes the image to the current window size.

&apos;Back to Original&apos; resizes the image back to its original size.

&apos;Save Current Size...&apos; saves the image in its current state.

&apos;Size to Workarea&apos; forces the iimage to stay the size of the window during resizing.

&apos;Size by Proportion&apos; allows you to enter the width, forcing the image to the proportion in the spinbox.

&apos;Quality&apos; allows you to set the Jpeg compression.

&apos;Show File Size&apos; allows you to see the file size if saved in the current state and size.</source>
        <translation>Dies ist ein einfaches Programm, das große Bilddateien verkleinert.
Es wandelt nur in &apos;.jpg&apos;-Bilddateien um und speichert nur solche.

&apos;Datei -&gt; Speichern (600 X 450)&apos; speichert das Bild in diesen Proportionen mit der Standardqualität 85.

&apos;An Fenster anpassen&apos; passt das Bild an die aktuelle Fenstergröße an.

&apos;Originalgröße&apos; bringt das Bild zurück auf seine ursprüngliche Größe.

&apos;Aktuelle Größe speichern...&apos; speichert das Bild so, wie es gerade ist.

&apos;Immer einpassen&apos; hält das Bild beim Ändern der Fenstergröße so groß wie das Fenster.

&apos;Proportional skalieren&apos; lässt Sie die Breite eingeben; das Bild folgt in seinen Proportionen dem Wert im Zahlenfeld.

&apos;Qualität&apos; stellt die JPEG-Kompression ein.

&apos;Dateigröße zeigen&apos; zeigt, wie groß die Datei beim Speichern in der aktuellen Größe und Qualität wäre.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>BatchDialog</name>
    <message>
        <source>Metadata: none is kept, as Options, Remove All Metadata is checked.</source>
        <translation>Metadaten: Es werden keine übernommen, da „Optionen &gt; Alle Metadaten entfernen“ eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Metadata: the date, camera and exposure are kept, never the location, as Options, Remove All Metadata is not checked.</source>
        <translation>Metadaten: Datum, Kamera und Belichtung werden übernommen, der Aufnahmeort nie, da „Optionen &gt; Alle Metadaten entfernen“ nicht eingeschaltet ist.</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source> pixels</source>
        <translation> Pixel</translation>
    </message>
    <message>
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <source>Cannot save the files: %1.</source>
        <translation>Die Dateien können nicht gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Save the files to...</source>
        <translation>Dateien speichern in...</translation>
    </message>
    <message>
        <source>1 file, %1</source>
        <translation>1 Datei, %1</translation>
    </message>
    <message>
        <source>%1 files, %2</source>
        <translation>%1 Dateien, %2</translation>
    </message>
    <message>
        <source>Save Many</source>
        <translation>Mehrere speichern</translation>
    </message>
    <message>
        <source>Stopping once the files being written are done...</source>
        <translation>Wird angehalten, sobald die gerade geschriebenen Dateien fertig sind...</translation>
    </message>
</context>
<context>
    <name>BatchProgress</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>%1 wird geschrieben</translation>
    </message>
    <message>
        <source>About 1 second left</source>
        <translation>Noch etwa 1 Sekunde</translation>
    </message>
    <message>
        <source>About %1 seconds left</source>
        <translation>Noch etwa %1 Sekunden</translation>
    </message>
    <message>
        <source>About %1 minutes left</source>
        <translation>Noch etwa %1 Minuten</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>Saved %1 of %2 files to %3.</source>
        <translation>%1 von %2 Dateien in %3 gespeichert.</translation>
    </message>
    <message>
        <source>%1 before, %2 after: %3% smaller.</source>
        <translation>%1 vorher, %2 nachher: %3% kleiner.</translation>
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
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1: not saved: %2</source>
        <translation>%1: nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>%1 (%2, %3) -&gt; %4 (%5, %6): %7 smaller</source>
        <translation>%1 (%2, %3) -&gt; %4 (%5, %6): %7 kleiner</translation>
    </message>
    <message>
        <source>the original, copied: the new file was not smaller</source>
        <translation>das Original, kopiert: die neue Datei war nicht kleiner</translation>
    </message>
    <message>
        <source>%1 -&gt; %2: the original, copied: the new file was not smaller</source>
        <translation>%1 -&gt; %2: das Original, kopiert: die neue Datei war nicht kleiner</translation>
    </message>
</context>
<context>
    <name>BatchResults</name>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
</context>
<context>
    <name>BatchSave</name>
    <message>
        <source>could not be read: %1</source>
        <translation>konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>does not fit under %1 KB</source>
        <translation>passt nicht unter %1 KB</translation>
    </message>
    <message>
        <source>could not be encoded</source>
        <translation>konnte nicht kodiert werden</translation>
    </message>
    <message>
        <source>could not be written: the folder %1 cannot be made</source>
        <translation>konnte nicht geschrieben werden: der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>skipped: %1 is taken</source>
        <translation>übersprungen: %1 ist schon vorhanden</translation>
    </message>
    <message>
        <source>the percentage must be from 1 to 100</source>
        <translation>der Prozentwert muss zwischen 1 und 100 liegen</translation>
    </message>
    <message>
        <source>the size must be at least 1 pixel</source>
        <translation>die Größe muss mindestens 1 Pixel betragen</translation>
    </message>
    <message>
        <source>the quality must be from 0 to 100</source>
        <translation>die Qualität muss zwischen 0 und 100 liegen</translation>
    </message>
    <message>
        <source>the size in KB must be at least 1</source>
        <translation>die Größe in KB muss mindestens 1 betragen</translation>
    </message>
    <message>
        <source>the name pattern is empty</source>
        <translation>das Namensmuster ist leer</translation>
    </message>
    <message>
        <source>the name pattern cannot hold a folder</source>
        <translation>das Namensmuster darf keinen Ordner enthalten</translation>
    </message>
    <message>
        <source>the name pattern&apos;s %1 is none of {name}, {width}, {height}</source>
        <translation>%1 im Namensmuster ist weder {name} noch {width} noch {height}</translation>
    </message>
    <message>
        <source>no output folder was chosen</source>
        <translation>es wurde kein Zielordner gewählt</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the folder %1 cannot be written: %2</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>skipped: the new file was not smaller</source>
        <translation>übersprungen: die neue Datei war nicht kleiner</translation>
    </message>
    <message>
        <source>could not be copied: %1</source>
        <translation>konnte nicht kopiert werden: %1</translation>
    </message>
    <message>
        <source>a lossless format has no quality to fit a size in KB</source>
        <translation>ein verlustfreies Format hat keine Qualität, die sich einer Größe in KB anpassen ließe</translation>
    </message>
</context>
<context>
    <name>CommandProgress</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird angehalten...</translation>
    </message>
    <message>
        <source>Working...</source>
        <translation>Wird bearbeitet...</translation>
    </message>
</context>
<context>
    <name>CompareWindow</name>
    <message>
        <source>%1 %2 at quality %3; original file %4: %5% smaller</source>
        <translation>%1 %2 bei Qualität %3; Originaldatei %4: %5% kleiner</translation>
    </message>
    <message>
        <source>%1 %2 at quality %3; original file %4: %5% larger</source>
        <translation>%1 %2 bei Qualität %3; Originaldatei %4: %5% größer</translation>
    </message>
</context>
<context>
    <name>ImageDocument</name>
    <message>
        <source>the picture is too large for this format</source>
        <translation>das Bild ist zu groß für dieses Format</translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>it declares far more pixels than its %1 can hold</source>
        <translation>die Datei gibt weit mehr Pixel an, als ihre %1 fassen können</translation>
    </message>
    <message>
        <source>it is a drawing, not a photo</source>
        <translation>die Datei ist eine Zeichnung, kein Foto</translation>
    </message>
</context>
<context>
    <name>OutputFormat</name>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>WebP</source>
        <translation>WebP</translation>
    </message>
    <message>
        <source>AVIF</source>
        <translation>AVIF</translation>
    </message>
    <message>
        <source>JPEG XL</source>
        <translation>JPEG XL</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>PNG, reduced colours</source>
        <translation>PNG, reduzierte Farben</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <source>Fennick cannot start: it is missing the image format support for %1.</source>
        <translation>Fennick kann nicht starten: Es fehlt die Unterstützung für die Bildformate %1.</translation>
    </message>
    <message>
        <source>Makes large image files smaller.</source>
        <translation>Verkleinert große Bilddateien.</translation>
    </message>
    <message>
        <source>One image to open, or several images or a folder to save together.</source>
        <translation>Ein Bild zum Öffnen, oder mehrere Bilder oder ein Ordner zum gemeinsamen Speichern.</translation>
    </message>
    <message>
        <source>[files...]</source>
        <translation>[Dateien...]</translation>
    </message>
</context>
<context>
    <name>batchDialog</name>
    <message>
        <source>Save Many</source>
        <translation>Mehrere speichern</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Dateien hinzufügen...</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Shorter side 450 (600 X 450)</source>
        <translation>Kürzere Seite 450 (600 X 450)</translation>
    </message>
    <message>
        <source>Longer side</source>
        <translation>Längere Seite</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Percent of the original</source>
        <translation>Prozent des Originals</translation>
    </message>
    <message>
        <source>Keep the size</source>
        <translation>Größe beibehalten</translation>
    </message>
    <message>
        <source>Never enlarge</source>
        <translation>Nie vergrößern</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Under</source>
        <translation>Unter</translation>
    </message>
    <message>
        <source> KB each</source>
        <translation> KB je Datei</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Dateiformat:</translation>
    </message>
    <message>
        <source>Names</source>
        <translation>Namen</translation>
    </message>
    <message>
        <source>Output folder:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Wählen...</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>{name}: the file&apos;s name less its extension; {width} and {height}: the size written. &quot;.jpg&quot; follows.</source>
        <translation>{name}: Dateiname ohne Endung; {width} und {height}: die geschriebene Größe. Danach folgt „.jpg“.</translation>
    </message>
    <message>
        <source>Keep subfolders</source>
        <translation>Unterordner beibehalten</translation>
    </message>
    <message>
        <source>When a name is taken:</source>
        <translation>Name schon vergeben:</translation>
    </message>
    <message>
        <source>Add a number</source>
        <translation>Nummer anhängen</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
    <message>
        <source>When the new file is not smaller:</source>
        <translation>Wenn die neue Datei nicht kleiner ist:</translation>
    </message>
    <message>
        <source>Copy the original</source>
        <translation>Original kopieren</translation>
    </message>
    <message>
        <source>Save it anyway</source>
        <translation>Trotzdem speichern</translation>
    </message>
</context>
<context>
    <name>batchResults</name>
    <message>
        <source>Save Many Results</source>
        <translation>Mehrere speichern – Ergebnisse</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Abmessungen</translation>
    </message>
    <message>
        <source>Saved as</source>
        <translation>Gespeichert als</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Ersparnis</translation>
    </message>
</context>
<context>
    <name>compareWindow</name>
    <message>
        <source>Compare with Original</source>
        <translation>Vergleich mit Original</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200%</translation>
    </message>
    <message>
        <source>400%</source>
        <translation>400%</translation>
    </message>
    <message>
        <source>800%</source>
        <translation>800%</translation>
    </message>
    <message>
        <source>&amp;Quality:</source>
        <translation>&amp;Qualität:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>nuvex</name>
    <message>
        <source>Images (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>Menü &amp;leeren</translation>
    </message>
    <message>
        <source>Shortcut: %1</source>
        <translation>Tastenkürzel: %1</translation>
    </message>
    <message>
        <source>Open a photo (Ctrl+O) or drop one here.</source>
        <translation>Öffnen Sie ein Foto (Strg+O) oder ziehen Sie eines hierher.</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Width in pixels</source>
        <translation>Breite in Pixeln</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>JPEG quality, 0 to 100</source>
        <translation>JPEG-Qualität, 0 bis 100</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>The size of the JPEG file Save Current Size would write now</source>
        <translation>Die Größe der JPEG-Datei, die „Aktuelle Größe speichern“ jetzt schreiben würde</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>The open picture at the size it is shown</source>
        <translation>Das geöffnete Bild in der angezeigten Größe</translation>
    </message>
    <message>
        <source>Picture view</source>
        <translation>Bildansicht</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Opened:</source>
        <translation>Geöffnet:</translation>
    </message>
    <message>
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <source>Cannot load %1.</source>
        <translation>%1 kann nicht geladen werden.</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Save &amp;Under Size...</source>
        <translation>&amp;Unter Dateigröße speichern...</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Remove All &amp;Metadata</source>
        <translation>Alle &amp;Metadaten entfernen</translation>
    </message>
    <message>
        <source>Saved:</source>
        <translation>Gespeichert:</translation>
    </message>
    <message>
        <source>Save Under Size</source>
        <translation>Unter Dateigröße speichern</translation>
    </message>
    <message>
        <source>Largest file size (KB):</source>
        <translation>Größte Dateigröße (KB):</translation>
    </message>
    <message>
        <source>Cannot fit %1 under %2 KB.</source>
        <translation>%1 passt nicht unter %2 KB.</translation>
    </message>
    <message>
        <source>Save the file as...</source>
        <translation>Datei speichern unter...</translation>
    </message>
    <message>
        <source>Cannot save %1.</source>
        <translation>%1 kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Save &amp;Many...</source>
        <translation>&amp;Mehrere speichern...</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet...</translation>
    </message>
    <message>
        <source>%1 is damaged: part of the picture could not be read.</source>
        <translation>%1 ist beschädigt: Ein Teil des Bildes konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Cannot load %1: %2.</source>
        <translation>%1 kann nicht geladen werden: %2.</translation>
    </message>
    <message>
        <source>Damaged</source>
        <translation>Beschädigt</translation>
    </message>
    <message>
        <source>Part of the picture could not be read.</source>
        <translation>Ein Teil des Bildes konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <translation>%1 wird gespeichert...</translation>
    </message>
    <message>
        <source>Nothing to save: the width is 0.</source>
        <translation>Nichts zu speichern: Die Breite ist 0.</translation>
    </message>
    <message>
        <source>Trying quality %1...</source>
        <translation>Qualität %1 wird getestet...</translation>
    </message>
    <message>
        <source>Trying width %1...</source>
        <translation>Breite %1 wird getestet...</translation>
    </message>
    <message>
        <source>, the highest tried</source>
        <translation>, die höchste getestete</translation>
    </message>
    <message>
        <source>%1 will hold a %3 picture. Save it as %2?</source>
        <translation>%1 wird ein %3-Bild enthalten. Als %2 speichern?</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>%1 kann nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Compare with Original</source>
        <translation>Mit Original &amp;vergleichen</translation>
    </message>
    <message>
        <source>Save &amp;Losslessly...</source>
        <translation>&amp;Verlustfrei speichern...</translation>
    </message>
    <message>
        <source>The new file would take %1, more than the original&apos;s %2. Save it anyway?</source>
        <translation>Die neue Datei würde %1 belegen, mehr als die %2 des Originals. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>(at the picture&apos;s own width, %1 pixels: a lossless save keeps the size)</source>
        <translation>(in der eigenen Breite des Bildes, %1 Pixel: verlustfreies Speichern behält die Größe)</translation>
    </message>
</context>
<context>
    <name>nuvexClass</name>
    <message>
        <source>Fennick - Built for the residents of Quillbay, Keldora</source>
        <translation>Fennick - Gebaut für die Bewohner von Quillbay, Keldora</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>  Tools for Resizing</source>
        <translation>  Größe ändern</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Fit to Window</source>
        <translation>An Fenster anpassen</translation>
    </message>
    <message>
        <source>Back to Original</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Save Current Size...</source>
        <translation>Aktuelle Größe speichern...</translation>
    </message>
    <message>
        <source>Size to Workarea</source>
        <translation>Immer einpassen</translation>
    </message>
    <message>
        <source>Size by Proportion</source>
        <translation>Proportional skalieren</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>:Quality</source>
        <translation>:Qualität</translation>
    </message>
    <message>
        <source>Show File Size</source>
        <translation>Dateigröße zeigen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Save (600 X 450)...</source>
        <translation>&amp;Speichern (600 X 450)...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Dateiformat:</translation>
    </message>
</context>
<context>
    <name>readouts</name>
    <message>
        <source>Size:  %1 X %2</source>
        <translation>Größe:  %1 X %2</translation>
    </message>
    <message>
        <source>Save Current Size...
(%1 X %2)</source>
        <translation>Aktuelle Größe speichern...
(%1 X %2)</translation>
    </message>
    <message>
        <source>File Size:  %1K</source>
        <translation>Dateigröße:  %1K</translation>
    </message>
    <message>
        <source>File Size:  ...</source>
        <translation>Dateigröße:  ...</translation>
    </message>
    <message>
        <source>Original: %1K, %2%3%</source>
        <translation>Original: %1K, %2%3%</translation>
    </message>
</context>
</TS>
