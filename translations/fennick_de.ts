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
        <source>Save &amp;Many (600 X 450)...</source>
        <translation>&amp;Mehrere speichern (600 X 450)...</translation>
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
        <source>Open Files</source>
        <translation>Dateien öffnen</translation>
    </message>
    <message>
        <source>Save the files to...</source>
        <translation>Dateien speichern in...</translation>
    </message>
    <message>
        <source>Saving %1 files...</source>
        <translation>%1 Dateien werden gespeichert...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Saved %1 of %2 files to %3.</source>
        <translation>%1 von %2 Dateien in %3 gespeichert.</translation>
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
