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
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>This is a simple application to make a large image file smaller.
It opens JPEG, PNG, GIF, HEIC, WebP, AVIF, TIFF, JPEG XL, BMP and more,
and saves JPEG, WebP, AVIF, JPEG XL or PNG files.

&apos;File -&gt; Save (600 X 450)&apos; saves the image with its shorter side 450 pixels, as a JPEG at quality 85.
&apos;File -&gt; Save Many...&apos; saves many images at once, each at the size and quality you choose.
&apos;File -&gt; Save Under Size...&apos; saves the image at the shown width under a file size you give.
&apos;File -&gt; Save Losslessly...&apos; makes a JPEG or PNG file smaller without changing a pixel.
&apos;View -&gt; Compare with Original&apos; shows the file that would be saved beside the original.

&apos;Fit to Window&apos; resizes the image to the current window size.
&apos;Back to Original&apos; resizes the image back to its original size.
&apos;Save Current Size...&apos; saves the image at the size it is shown, in the chosen format.
&apos;Size to Workarea&apos; keeps the image the size of the window while it is resized.
&apos;Size by Proportion&apos; allows you to enter the width; the height follows in proportion.
&apos;Quality&apos; sets the quality of the saved file, on the chosen format&apos;s scale.
&apos;Format&apos; chooses the saved file&apos;s format.
&apos;Show File Size&apos; shows the size of the file that &apos;Save Current Size...&apos; would write now.</source>
        <translation>Dies ist ein einfaches Programm, das große Bilddateien kleiner macht.
Es öffnet JPEG, PNG, GIF, HEIC, WebP, AVIF, TIFF, JPEG XL, BMP und mehr,
und speichert JPEG-, WebP-, AVIF-, JPEG-XL- oder PNG-Dateien.

&apos;Datei -&gt; Speichern (600 X 450)&apos; speichert das Bild mit 450 Pixeln an der kürzeren Seite, als JPEG mit Qualität 85.
&apos;Datei -&gt; Mehrere speichern...&apos; speichert viele Bilder auf einmal, jedes in der gewählten Größe und Qualität.
&apos;Datei -&gt; Unter Dateigröße speichern...&apos; speichert das Bild in der gezeigten Breite unter einer angegebenen Dateigröße.
&apos;Datei -&gt; Verlustfrei speichern...&apos; macht eine JPEG- oder PNG-Datei kleiner, ohne ein Pixel zu ändern.
&apos;Ansicht -&gt; Vergleich mit Original&apos; zeigt die Datei, die gespeichert würde, neben dem Original.

&apos;An Fenster anpassen&apos; passt das Bild an die aktuelle Fenstergröße an.
&apos;Originalgröße&apos; bringt das Bild auf seine ursprüngliche Größe zurück.
&apos;Aktuelle Größe speichern...&apos; speichert das Bild in der gezeigten Größe im gewählten Dateiformat.
&apos;Immer einpassen&apos; hält das Bild so groß wie das Fenster, während es seine Größe ändert.
&apos;Proportional skalieren&apos; nimmt die Breite entgegen; die Höhe folgt im selben Verhältnis.
&apos;Qualität&apos; bestimmt die Qualität der gespeicherten Datei, auf der Skala des gewählten Formats.
&apos;Dateiformat&apos; wählt das Format der gespeicherten Datei.
&apos;Dateigröße zeigen&apos; zeigt die Größe der Datei, die &apos;Aktuelle Größe speichern...&apos; jetzt schreiben würde.</translation>
    </message>
    <message>
        <source>Fennick %1</source>
        <translation>Fennick %1</translation>
    </message>
</context>
<context>
    <name>BatchCommand</name>
    <message>
        <source>Shorter side N pixels (the default, 450).</source>
        <translation>Kürzere Seite N Pixel (die Voreinstellung, 450).</translation>
    </message>
    <message>
        <source>Longer side N pixels.</source>
        <translation>Längere Seite N Pixel.</translation>
    </message>
    <message>
        <source>Width N pixels.</source>
        <translation>Breite N Pixel.</translation>
    </message>
    <message>
        <source>Height N pixels.</source>
        <translation>Höhe N Pixel.</translation>
    </message>
    <message>
        <source>P percent of the original, 1 to 100.</source>
        <translation>P Prozent des Originals, 1 bis 100.</translation>
    </message>
    <message>
        <source>Each file at the highest quality that keeps it under N KB, as Save Under Size does.</source>
        <translation>Jede Datei in der höchsten Qualität, mit der sie unter N KB bleibt, wie es „Unter Dateigröße speichern“ tut.</translation>
    </message>
    <message>
        <source>Enlarge a picture smaller than the size asked; without it, such a picture is written at its own size.</source>
        <translation>Ein Bild vergrößern, das kleiner als die verlangte Größe ist; ohne diese Option wird es in seiner eigenen Größe geschrieben.</translation>
    </message>
    <message>
        <source>PATTERN</source>
        <translation>MUSTER</translation>
    </message>
    <message>
        <source>Files found in a folder keep their path below it under the output folder.</source>
        <translation>In einem Ordner gefundene Dateien behalten ihren Pfad unterhalb davon im Ausgabeordner.</translation>
    </message>
    <message>
        <source>When a name is taken: number (add &quot; (2)&quot;, the default), skip, or replace. A source is never replaced.</source>
        <translation>Wenn ein Name vergeben ist: number („ (2)“ anfügen, die Voreinstellung), skip (überspringen) oder replace (ersetzen). Eine Quelle wird nie ersetzt.</translation>
    </message>
    <message>
        <source>Keep no metadata at all.</source>
        <translation>Gar keine Metadaten behalten.</translation>
    </message>
    <message>
        <source>The output folder, made when missing once a file is saved into it.</source>
        <translation>Der Ausgabeordner; fehlt er, wird er angelegt, sobald eine Datei darin gespeichert wird.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>ORDNER</translation>
    </message>
    <message>
        <source>Under a file not saved, the image engine&apos;s own words about it.</source>
        <translation>Unter einer nicht gespeicherten Datei die Worte der Bildbibliothek dazu.</translation>
    </message>
    <message>
        <source>Image files, and folders of them.</source>
        <translation>Bilddateien und Ordner mit Bilddateien.</translation>
    </message>
    <message>
        <source>FILE|FOLDER...</source>
        <translation>DATEI|ORDNER...</translation>
    </message>
    <message>
        <source>--%1 takes a whole number, not &quot;%2&quot;</source>
        <translation>--%1 braucht eine ganze Zahl, nicht „%2“</translation>
    </message>
    <message>
        <source>give --quality or --under-kb, not both</source>
        <translation>geben Sie --quality oder --under-kb an, nicht beide</translation>
    </message>
    <message>
        <source>give --enlarge or --never-enlarge, not both</source>
        <translation>geben Sie --enlarge oder --never-enlarge an, nicht beide</translation>
    </message>
    <message>
        <source>--on-clash takes number, skip or replace, not &quot;%1&quot;</source>
        <translation>--on-clash nimmt number, skip oder replace, nicht „%1“</translation>
    </message>
    <message>
        <source>give the files or folders to save</source>
        <translation>geben Sie die zu speichernden Dateien oder Ordner an</translation>
    </message>
    <message>
        <source>%1 of %2: %3</source>
        <translation>%1 von %2: %3</translation>
    </message>
    <message>
        <source>fennick-batch: %1.</source>
        <translation>fennick-batch: %1.</translation>
    </message>
    <message>
        <source>Try &quot;fennick-batch --help&quot; for the options.</source>
        <translation>„fennick-batch --help“ zeigt die Optionen.</translation>
    </message>
    <message>
        <source>fennick-batch: the image engine (libvips) did not start.</source>
        <translation>fennick-batch: die Bildbibliothek (libvips) ist nicht gestartet.</translation>
    </message>
    <message>
        <source>fennick-batch: cannot save: %1.</source>
        <translation>fennick-batch: kann nicht speichern: %1.</translation>
    </message>
    <message>
        <source>fennick-batch: %1</source>
        <translation>fennick-batch: %1</translation>
    </message>
    <message>
        <source>fennick-batch: no image files found in %1.</source>
        <translation>fennick-batch: keine Bilddateien gefunden in %1.</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Date each file written as now, not as its original was last modified.</source>
        <translation>Jede geschriebene Datei auf jetzt datieren, nicht auf die letzte Änderung ihres Originals.</translation>
    </message>
    <message>
        <source>The file format: jpeg (the default), webp, avif, jxl or png.</source>
        <translation>Das Dateiformat: jpeg (die Voreinstellung), webp, avif, jxl oder png.</translation>
    </message>
    <message>
        <source>Keep every pixel: JPEG and PNG files coded again at their own size, smaller; with --format jxl, JPEG files as JPEG XL files that rebuild them exactly.</source>
        <translation>Jedes Pixel behalten: JPEG- und PNG-Dateien in ihrer eigenen Größe neu kodiert, kleiner; mit --format jxl JPEGs als JPEG-XL-Dateien, die sie genau wiederherstellen.</translation>
    </message>
    <message>
        <source>When the new file is not smaller: copy the original (the default; a JPEG or PNG with its metadata taken out as from any file saved, never its location; the new file for other formats), skip, or save it anyway.</source>
        <translation>Wenn die neue Datei nicht kleiner ist: das Original kopieren (die Voreinstellung; ein JPEG oder PNG ohne die Metadaten, die jede gespeicherte Datei verliert, nie mit dem Standort; bei anderen Formaten die neue Datei), überspringen oder trotzdem speichern.</translation>
    </message>
    <message>
        <source>--format takes jpeg, webp, avif, jxl or png, not &quot;%1&quot;</source>
        <translation>--format nimmt jpeg, webp, avif, jxl oder png, nicht „%1“</translation>
    </message>
    <message>
        <source>--lossless keeps each picture&apos;s size and quality: give no size, --quality or --under-kb</source>
        <translation>--lossless behält Größe und Qualität jedes Bildes: keine Größe, --quality oder --under-kb angeben</translation>
    </message>
    <message>
        <source>--lossless writes JPEG and PNG files as they are, or JPEG XL with --format jxl</source>
        <translation>--lossless schreibt JPEG- und PNG-Dateien, wie sie sind, oder JPEG XL mit --format jxl</translation>
    </message>
    <message>
        <source>--if-larger takes copy, skip or save, not &quot;%1&quot;</source>
        <translation>--if-larger nimmt copy, skip oder save, nicht „%1“</translation>
    </message>
    <message>
        <source>Saves image files smaller, as JPEG, WebP, AVIF, JPEG XL or PNG files, as Fennick&apos;s Save Many does. Prints one line per file, then the totals. Exit status: 0 when every file was saved, 1 when some were not, 2 for wrong usage.</source>
        <translation>Speichert Bilddateien kleiner, als JPEG-, WebP-, AVIF-, JPEG-XL- oder PNG-Dateien, wie es „Mehrere speichern“ in Fennick tut. Gibt eine Zeile je Datei aus, dann die Summen. Rückgabewert: 0, wenn jede Datei gespeichert wurde, 1, wenn einige nicht gespeichert wurden, 2 bei falschem Aufruf.</translation>
    </message>
    <message>
        <source>With --format png: PNG with reduced colours, at most N of them, 2 to 256, at the quality given.</source>
        <translation>Mit --format png: PNG mit reduzierten Farben, höchstens N davon, 2 bis 256, in der angegebenen Qualität.</translation>
    </message>
    <message>
        <source>--colours takes a number from %1 to %2, not &quot;%3&quot;</source>
        <translation>--colours nimmt eine Zahl von %1 bis %2, nicht „%3“</translation>
    </message>
    <message>
        <source>--colours is for PNG files: give it with --format png</source>
        <translation>--colours gilt für PNG-Dateien: geben Sie es mit --format png an</translation>
    </message>
    <message>
        <source>give --colours or --under-kb, not both</source>
        <translation>geben Sie --colours oder --under-kb an, nicht beide</translation>
    </message>
    <message>
        <source>--rotate takes 90, 180 or 270, not &quot;%1&quot;</source>
        <translation>--rotate braucht 90, 180 oder 270, nicht „%1“</translation>
    </message>
    <message>
        <source>--flip takes h or v, not &quot;%1&quot;</source>
        <translation>--flip braucht h oder v, nicht „%1“</translation>
    </message>
    <message>
        <source>--shape takes a ratio W:H of whole numbers, such as 4:5, not &quot;%1&quot;</source>
        <translation>--shape braucht ein Seitenverhältnis B:H aus ganzen Zahlen, etwa 4:5, nicht „%1“</translation>
    </message>
    <message>
        <source>--box takes a size WxH in pixels, such as 1080x1080, not &quot;%1&quot;</source>
        <translation>--box braucht eine Größe BxH in Pixeln, etwa 1080x1080, nicht „%1“</translation>
    </message>
    <message>
        <source>--box is a size and a shape of its own: give no other size or --shape with it</source>
        <translation>--box ist selbst eine Größe und eine Form: geben Sie keine andere Größe und kein --shape dazu an</translation>
    </message>
    <message>
        <source>give --fill or --pad, not both</source>
        <translation>geben Sie --fill oder --pad an, nicht beide</translation>
    </message>
    <message>
        <source>--%1 needs a shape to fill: give --shape W:H or --box WxH</source>
        <translation>--%1 braucht eine Form, die gefüllt wird: geben Sie --shape B:H oder --box BxH an</translation>
    </message>
    <message>
        <source>--pad adds pixels and cannot be --lossless</source>
        <translation>--pad fügt Pixel hinzu und kann nicht --lossless sein</translation>
    </message>
    <message>
        <source>--pad takes a colour, such as white or #202020, not &quot;%1&quot;</source>
        <translation>--pad braucht eine Farbe, etwa white oder #202020, nicht „%1“</translation>
    </message>
    <message>
        <source>--anchor takes one of %1, not &quot;%2&quot;</source>
        <translation>--anchor braucht eines von %1, nicht „%2“</translation>
    </message>
    <message>
        <source>--anchor says where --fill cuts: give it with --fill</source>
        <translation>--anchor sagt, wo --fill beschneidet: geben Sie es mit --fill an</translation>
    </message>
    <message>
        <source>A box of ratio W:H (such as 1:1, 4:5 or 16:9) sized by the size rule; the picture fits inside it, or fills or pads it.</source>
        <translation>Ein Rahmen im Seitenverhältnis B:H (etwa 1:1, 4:5 oder 16:9), dessen Größe die Größenregel bestimmt; das Bild passt hinein, füllt ihn oder wird mit Rändern aufgefüllt.</translation>
    </message>
    <message>
        <source>A box of exactly W x H pixels in place of the size rule; the picture fits inside it, or fills or pads it.</source>
        <translation>Ein Rahmen von genau B x H Pixeln anstelle der Größenregel; das Bild passt hinein, füllt ihn oder wird mit Rändern aufgefüllt.</translation>
    </message>
    <message>
        <source>Cover the box, cutting what is outside it.</source>
        <translation>Den Rahmen ganz füllen und abschneiden, was außerhalb liegt.</translation>
    </message>
    <message>
        <source>The whole picture, centred, with bars filling the box: transparent where the format holds transparency, else white; --pad=COLOUR gives bars of that colour (a name or #rrggbb).</source>
        <translation>Das ganze Bild, zentriert, mit Rändern, die den Rahmen füllen: transparent, wo das Format Transparenz kennt, sonst weiß; --pad=FARBE gibt Ränder in dieser Farbe (ein Name oder #rrggbb).</translation>
    </message>
    <message>
        <source>Where --fill cuts, by the part kept: %1 (centre is the default; interesting is the part the eye goes to first).</source>
        <translation>Wo --fill beschneidet, nach dem Teil, der bleibt: %1 (centre ist die Vorgabe; interesting ist der Teil, auf den der Blick zuerst fällt).</translation>
    </message>
    <message>
        <source>WHERE</source>
        <translation>WO</translation>
    </message>
    <message>
        <source>Turn each picture clockwise by 90, 180 or 270 degrees, after its own orientation.</source>
        <translation>Jedes Bild nach seiner eigenen Ausrichtung um 90, 180 oder 270 Grad im Uhrzeigersinn drehen.</translation>
    </message>
    <message>
        <source>Flip each picture horizontally (h) or vertically (v), after turning it.</source>
        <translation>Jedes Bild nach dem Drehen waagerecht (h) oder senkrecht (v) spiegeln.</translation>
    </message>
    <message>
        <source>--trim is for turns without loss: give it with --lossless</source>
        <translation>--trim ist für Drehungen ohne Verlust: geben Sie es mit --lossless an</translation>
    </message>
    <message>
        <source>Print one JSON object a line on standard output: one for each file, then one for the totals (the README gives the fields). The lines for people go to standard error.</source>
        <translation>Ein JSON-Objekt je Zeile auf die Standardausgabe schreiben: eines für jede Datei, dann eines für die Summen (die README nennt die Felder). Die Zeilen für Menschen gehen auf die Standardfehlerausgabe.</translation>
    </message>
    <message>
        <source>Print no lines for people: only what stops the run, and the JSON lines.</source>
        <translation>Keine Zeilen für Menschen ausgeben: nur, was den Lauf anhält, und die JSON-Zeilen.</translation>
    </message>
    <message>
        <source>Also the files and folders listed in LIST, one a line; - reads the list from standard input.</source>
        <translation>Auch die in LISTE aufgeführten Dateien und Ordner, ein Name je Zeile; - liest die Liste von der Standardeingabe.</translation>
    </message>
    <message>
        <source>LIST</source>
        <translation>LISTE</translation>
    </message>
    <message>
        <source>With --files-from: the names in the list end in NUL bytes, not newlines (as from find -print0), so that they may hold any character.</source>
        <translation>Mit --files-from: Die Namen in der Liste enden auf NUL-Bytes statt auf Zeilenumbrüche (wie bei find -print0), sodass sie jedes Zeichen enthalten dürfen.</translation>
    </message>
    <message>
        <source>Write only share K of N of the files, chosen by each one&apos;s path below the folder given, naming them as one run of them all would: N runs, on one machine or many, write the files of one run.</source>
        <translation>Nur Anteil K von N der Dateien schreiben, gewählt nach dem Pfad jeder Datei unter dem angegebenen Ordner, benannt wie in einem Lauf über alle: N Läufe, auf einem Rechner oder vielen, schreiben die Dateien eines Laufs.</translation>
    </message>
    <message>
        <source>Save at most N files at once, to leave room on a shared machine (the default: as many as keep every core busy).</source>
        <translation>Höchstens N Dateien zugleich speichern, um auf einem geteilten Rechner Platz zu lassen (Voreinstellung: so viele, wie jeden Kern auslasten).</translation>
    </message>
    <message>
        <source>Write nothing: print what each file would become, its name, size and format.</source>
        <translation>Nichts schreiben: ausgeben, was aus jeder Datei würde, ihr Name, ihre Größe und ihr Format.</translation>
    </message>
    <message>
        <source>--shard takes K/N, share K of N from 1 to N, not &quot;%1&quot;</source>
        <translation>--shard nimmt K/N, Anteil K von N, von 1 bis N, nicht „%1“</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 up, not &quot;%1&quot;</source>
        <translation>--jobs nimmt eine ganze Zahl ab 1, nicht „%1“</translation>
    </message>
    <message>
        <source>-0 is for the names of a list: give it with --files-from</source>
        <translation>-0 gilt für die Namen einer Liste: geben Sie es mit --files-from an</translation>
    </message>
    <message>
        <source>the list %1 cannot be read: %2</source>
        <translation>die Liste %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Fit each picture inside W by H pixels, keeping its shape; or P% of the original.</source>
        <translation>Jedes Bild in B mal H Pixel einpassen, mit seinen Seitenverhältnissen; oder P % des Originals.</translation>
    </message>
    <message>
        <source>WxH</source>
        <translation>BxH</translation>
    </message>
    <message>
        <source>--size takes a width and height, such as 800x600, or a percentage, not &quot;%1&quot;</source>
        <translation>--size nimmt eine Breite und Höhe wie 800x600 oder einen Prozentsatz, nicht „%1“</translation>
    </message>
    <message>
        <source>Quality Q, 0 to 100 (the default, 85): the look of JPEG at quality Q, in any format.</source>
        <translation>Qualität Q, 0 bis 100 (die Voreinstellung, 85): das Aussehen von JPEG bei Qualität Q, in jedem Format.</translation>
    </message>
    <message>
        <source>Take Q on the chosen format&apos;s own scale instead.</source>
        <translation>Q stattdessen auf der eigenen Skala des gewählten Formats nehmen.</translation>
    </message>
    <message>
        <source>Write each file beside its original, instead of into -o DIR, under a --name pattern other than {name}, such as {name}-small.</source>
        <translation>Jede Datei neben ihr Original schreiben statt in -o ORDNER, unter einem anderen --name-Muster als {name}, etwa {name}-klein.</translation>
    </message>
    <message>
        <source>give -o DIR or --beside, not both</source>
        <translation>geben Sie -o ORDNER oder --beside an, nicht beides</translation>
    </message>
    <message>
        <source>--beside would write over each original: give a --name pattern other than {name}, such as {name}-small</source>
        <translation>--beside würde jedes Original überschreiben: geben Sie ein anderes --name-Muster als {name} an, etwa {name}-klein</translation>
    </message>
    <message>
        <source>give the output folder with -o DIR, or --beside</source>
        <translation>geben Sie den Ausgabeordner mit -o ORDNER an, oder --beside</translation>
    </message>
    <message>
        <source>give one of --shorter, --longer, --width, --height, --percent and --size</source>
        <translation>geben Sie eine der Optionen --shorter, --longer, --width, --height, --percent und --size an</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>unknown option %1: did you mean --%2?</source>
        <translation>unbekannte Option %1: meinten Sie --%2?</translation>
    </message>
    <message>
        <source>The most memory one file may need, read and encoded, as N bytes or with K, M or G for thousands, millions or billions (the default, %1). A file that needs more is not saved, and its line says how much it needs.</source>
        <translation>Der meiste Speicher, den eine Datei zum Lesen und Kodieren brauchen darf, als N Bytes oder mit K, M oder G für Tausend, Millionen oder Milliarden (die Voreinstellung, %1). Eine Datei, die mehr braucht, wird nicht gespeichert, und ihre Zeile sagt, wie viel sie braucht.</translation>
    </message>
    <message>
        <source>--max-memory takes a size such as 512M or 4G, not &quot;%1&quot;</source>
        <translation>--max-memory braucht eine Größe wie 512M oder 4G, nicht „%1“</translation>
    </message>
    <message>
        <source>Output name, less the format&apos;s extension: {name} is the source&apos;s name less its extension, {width} and {height} the size written, {preset} the preset&apos;s name, {format} the format&apos;s key (the default, {name}).</source>
        <translation>Name der Ausgabe ohne die Endung des Formats: {name} ist der Name der Quelle ohne Endung, {width} und {height} die geschriebene Größe, {preset} der Name der Vorlage, {format} der Schlüssel des Formats (die Voreinstellung, {name}).</translation>
    </message>
    <message>
        <source>Save as the preset NAME says; give it again for another output of each file, all made from one read of it. Other options given change that choice of every preset.</source>
        <translation>Speichern, wie es die Vorlage NAME sagt; erneut angegeben für eine weitere Ausgabe jeder Datei, alle aus einem Lesen der Datei. Weitere angegebene Optionen ändern diese Wahl jeder Vorlage.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>List the presets and what each does.</source>
        <translation>Die Vorlagen auflisten und was jede tut.</translation>
    </message>
    <message>
        <source>there is no preset named &quot;%1&quot;; the presets are: %2</source>
        <translation>es gibt keine Vorlage namens „%1“; die Vorlagen sind: %2</translation>
    </message>
    <message>
        <source>the preset %1 cannot be used: %2</source>
        <translation>die Vorlage %1 kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>with the preset %1: %2</source>
        <translation>mit der Vorlage %1: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>With --lossless: where a turn would move a partial block at a JPEG&apos;s right or bottom edge, cut that edge off; without it, such a file is not saved.</source>
        <translation>Mit --lossless: Wo eine Drehung einen angeschnittenen Block am rechten oder unteren Rand eines JPEG verschieben würde, wird dieser Rand abgeschnitten; ohne diese Option wird eine solche Datei nicht gespeichert.</translation>
    </message>
    <message>
        <source>%1; %2 is read as -%3 %4: a long option takes two dashes</source>
        <translation>%1; %2 wird als -%3 %4 gelesen: eine lange Option beginnt mit zwei Bindestrichen</translation>
    </message>
    <message>
        <source>fennick-batch: the JSON lines could not be written: %1.</source>
        <translation>fennick-batch: die JSON-Zeilen konnten nicht geschrieben werden: %1.</translation>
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
        <source>Save Many</source>
        <translation>Mehrere speichern</translation>
    </message>
    <message>
        <source>Stopping once the files being written are done...</source>
        <translation>Wird angehalten, sobald die gerade geschriebenen Dateien fertig sind...</translation>
    </message>
    <message numerus="yes">
        <source>%n files, %1</source>
        <translation>
            <numerusform>%n Datei, %1</numerusform>
            <numerusform>%n Dateien, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Box W × H</source>
        <translation>Rahmen B × H</translation>
    </message>
    <message>
        <source>Metadata: none is kept, as the preset says.</source>
        <translation>Metadaten: keine werden übernommen, wie es die Vorlage sagt.</translation>
    </message>
    <message>
        <source>Metadata: the date, camera and exposure are kept, never the location, as the preset says.</source>
        <translation>Metadaten: Datum, Kamera und Belichtung werden übernommen, der Aufnahmeort nie, wie es die Vorlage sagt.</translation>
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
    <message numerus="yes">
        <source>About %n seconds left</source>
        <translation>
            <numerusform>Noch etwa %n Sekunde</numerusform>
            <numerusform>Noch etwa %n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>About %n minutes left</source>
        <translation>
            <numerusform>Noch etwa %n Minute</numerusform>
            <numerusform>Noch etwa %n Minuten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>%1: not saved: %2</source>
        <translation>%1: nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>%1 before, %2 after: %3.</source>
        <translation>%1 vorher, %2 nachher: %3.</translation>
    </message>
    <message>
        <source>%1 (%2, %3) -&gt; %4 (%5, %6): %7</source>
        <translation>%1 (%2, %3) -&gt; %4 (%5, %6): %7</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>the original, copied: the new file was not smaller</source>
        <translation>das Original, kopiert: die neue Datei war nicht kleiner</translation>
    </message>
    <message>
        <source>%1 -&gt; %2: the original, copied: the new file was not smaller</source>
        <translation>%1 -&gt; %2: das Original, kopiert: die neue Datei war nicht kleiner</translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 of %n files beside their originals.</source>
        <translation>
            <numerusform>%1 von %n Datei neben ihrem Original gespeichert.</numerusform>
            <numerusform>%1 von %n Dateien neben ihren Originalen gespeichert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 of %n files to %2.</source>
        <translation>
            <numerusform>%1 von %n Datei in %2 gespeichert.</numerusform>
            <numerusform>%1 von %n Dateien in %2 gespeichert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Would save %1 of %n files beside their originals; nothing was written.</source>
        <translation>
            <numerusform>Würde %1 von %n Datei neben ihrem Original speichern; nichts wurde geschrieben.</numerusform>
            <numerusform>Würde %1 von %n Dateien neben ihren Originalen speichern; nichts wurde geschrieben.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Would save %1 of %n files to %2; nothing was written.</source>
        <translation>
            <numerusform>Würde %1 von %n Datei in %2 speichern; nichts wurde geschrieben.</numerusform>
            <numerusform>Würde %1 von %n Dateien in %2 speichern; nichts wurde geschrieben.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 -&gt; %2 (%3, %4, %5)</source>
        <translation>%1 -&gt; %2 (%3, %4, %5)</translation>
    </message>
    <message>
        <source>%1; rebuilds the original without its location</source>
        <translation>%1; stellt das Original ohne seinen Aufnahmeort wieder her</translation>
    </message>
    <message>
        <source>%1; the new file all the same: a copy of the original would keep its metadata</source>
        <translation>%1; trotzdem die neue Datei: eine Kopie des Originals behielte seine Metadaten</translation>
    </message>
</context>
<context>
    <name>BatchResults</name>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>No program opened the folder %1: open it in your file manager.</source>
        <translation>Kein Programm hat den Ordner %1 geöffnet: öffnen Sie ihn in Ihrer Dateiverwaltung.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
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
        <source>no output folder was chosen</source>
        <translation>es wurde kein Zielordner gewählt</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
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
        <source>the folder %1 cannot be made: %2</source>
        <translation>der Ordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>a file or link has its name</source>
        <translation>eine Datei oder Verknüpfung hat seinen Namen</translation>
    </message>
    <message>
        <source>%1 KB needs %2 × %3 pixels</source>
        <translation>%1 KB brauchen %2 × %3 Pixel</translation>
    </message>
    <message>
        <source>could not be written: %1</source>
        <translation>konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>skipped: the name is taken</source>
        <translation>übersprungen: der Name ist vergeben</translation>
    </message>
    <message>
        <source>The output folder %1 lies inside the folder %2: the files in it are not taken as pictures to save.</source>
        <translation>Der Ausgabeordner %1 liegt im Ordner %2: die Dateien darin werden nicht als zu speichernde Bilder genommen.</translation>
    </message>
    <message>
        <source>the folder beside each original must be one plain name, not %1</source>
        <translation>der Ordner neben jedem Original muss ein einfacher Name sein, nicht %1</translation>
    </message>
    <message>
        <source>beside each original, the name pattern must differ from {name} or a folder be given</source>
        <translation>neben jedem Original muss das Namensmuster von {name} abweichen oder ein Ordner angegeben sein</translation>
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
    <message>
        <source>the number of colours must be from %1 to %2</source>
        <translation>die Zahl der Farben muss zwischen %1 und %2 liegen</translation>
    </message>
    <message>
        <source>a size in KB is fitted with up to %1 colours, not fewer</source>
        <translation>eine Größe in KB wird mit bis zu %1 Farben erreicht, nicht mit weniger</translation>
    </message>
    <message>
        <source>a turn is of 90, 180 or 270 degrees, not %1</source>
        <translation>eine Drehung ist eine um 90, 180 oder 270 Grad, nicht um %1</translation>
    </message>
    <message>
        <source>filling and padding need a shape or a box to fill</source>
        <translation>Füllen und Auffüllen brauchen eine Form oder einen Rahmen</translation>
    </message>
    <message>
        <source>a lossless file keeps its own pixels and cannot be padded</source>
        <translation>eine verlustfreie Datei behält ihre eigenen Pixel und kann nicht aufgefüllt werden</translation>
    </message>
    <message>
        <source>a size in KB is fitted to the picture&apos;s own shape: give no shape, box, turn or flip</source>
        <translation>eine Größe in KB wird an der eigenen Form des Bildes erreicht: geben Sie keine Form, keinen Rahmen, keine Drehung und keine Spiegelung an</translation>
    </message>
    <message>
        <source>the share must be from 1 to the number of shares</source>
        <translation>der Anteil muss zwischen 1 und der Zahl der Anteile liegen</translation>
    </message>
    <message>
        <source>the number of files at once must be at least 1</source>
        <translation>die Zahl der Dateien zugleich muss mindestens 1 sein</translation>
    </message>
    <message numerus="yes">
        <source>%n files Fennick made were left out</source>
        <translation>
            <numerusform>%n Datei, die Fennick erstellt hat, wurde ausgelassen</numerusform>
            <numerusform>%n Dateien, die Fennick erstellt hat, wurden ausgelassen</numerusform>
        </translation>
    </message>
    <message>
        <source>the name pattern&apos;s %1 is none of {name}, {width}, {height}, {preset}, {format}</source>
        <translation>%1 im Namensmuster ist keines von {name}, {width}, {height}, {preset}, {format}</translation>
    </message>
    <message>
        <source>output %1</source>
        <translation>Ausgabe %1</translation>
    </message>
    <message>
        <source>%1 and %2 would write files of the same names in the same folder: give them other folders, or {preset} or {format} in the name pattern</source>
        <translation>%1 und %2 würden Dateien gleichen Namens in denselben Ordner schreiben: geben Sie ihnen andere Ordner oder {preset} oder {format} im Namensmuster</translation>
    </message>
    <message>
        <source>this version does not know %1 for %2</source>
        <translation>diese Version kennt %1 für %2 nicht</translation>
    </message>
    <message>
        <source>filling %1 × %2</source>
        <translation>füllt %1 × %2</translation>
    </message>
    <message>
        <source>padded to %1 × %2</source>
        <translation>aufgefüllt auf %1 × %2</translation>
    </message>
    <message>
        <source>cut to %1:%2</source>
        <translation>zugeschnitten auf %1:%2</translation>
    </message>
    <message>
        <source>padded to %1:%2</source>
        <translation>aufgefüllt auf %1:%2</translation>
    </message>
    <message>
        <source>within %1:%2</source>
        <translation>innerhalb von %1:%2</translation>
    </message>
    <message>
        <source>turned %1°</source>
        <translation>um %1° gedreht</translation>
    </message>
    <message>
        <source>flipped</source>
        <translation>gespiegelt</translation>
    </message>
    <message>
        <source>a lossless file is turned, flipped or filled to a shape at its own size: give no box, padding or interesting part</source>
        <translation>eine verlustfreie Datei wird in ihrer eigenen Größe gedreht, gespiegelt oder auf eine Form zugeschnitten: geben Sie keinen Rahmen, kein Auffüllen und keinen interessanten Teil an</translation>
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
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>%1, quality %2</source>
        <translation>%1, Qualität %2</translation>
    </message>
    <message>
        <source>%1 %2 at quality %3; original file %4: %5</source>
        <translation>%1 %2 bei Qualität %3; Originaldatei %4: %5</translation>
    </message>
</context>
<context>
    <name>FailureReasons</name>
    <message>
        <source>the original is gone</source>
        <translation>das Original ist nicht mehr da</translation>
    </message>
    <message>
        <source>the file is gone</source>
        <translation>die Datei ist nicht mehr da</translation>
    </message>
    <message>
        <source>you may not read the original</source>
        <translation>Sie dürfen das Original nicht lesen</translation>
    </message>
    <message>
        <source>you may not read this file</source>
        <translation>Sie dürfen diese Datei nicht lesen</translation>
    </message>
    <message>
        <source>the original is no longer a file</source>
        <translation>das Original ist keine Datei mehr</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>es ist keine Datei</translation>
    </message>
    <message>
        <source>the original is no longer an image this program can read</source>
        <translation>das Original ist kein Bild mehr, das dieses Programm lesen kann</translation>
    </message>
    <message>
        <source>it is not an image this program can read</source>
        <translation>es ist kein Bild, das dieses Programm lesen kann</translation>
    </message>
    <message>
        <source>the original is damaged</source>
        <translation>das Original ist beschädigt</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>die Datei ist beschädigt</translation>
    </message>
    <message>
        <source>the picture is too large to open</source>
        <translation>das Bild ist zu groß zum Öffnen</translation>
    </message>
    <message>
        <source>the image engine did not start</source>
        <translation>die Bildverarbeitung ist nicht gestartet</translation>
    </message>
    <message>
        <source>it is not a photo this program reads</source>
        <translation>es ist kein Foto, das dieses Programm liest</translation>
    </message>
    <message>
        <source>it was stopped</source>
        <translation>es wurde abgebrochen</translation>
    </message>
    <message>
        <source>the folder is read-only</source>
        <translation>der Ordner ist schreibgeschützt</translation>
    </message>
    <message>
        <source>you may not write in this folder</source>
        <translation>Sie dürfen in diesen Ordner nicht schreiben</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>the file is too large for this disk</source>
        <translation>die Datei ist zu groß für diesen Datenträger</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>a folder has that name</source>
        <translation>ein Ordner hat diesen Namen</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>der Name ist zu lang</translation>
    </message>
    <message>
        <source>it could not be written</source>
        <translation>sie konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the image engine could not encode the picture</source>
        <translation>die Bildverarbeitung konnte das Bild nicht kodieren</translation>
    </message>
    <message>
        <source>the picture is too large to save as %1: it would need %2 of memory</source>
        <translation>das Bild ist zu groß, um es als %1 zu speichern: es bräuchte %2 Arbeitsspeicher</translation>
    </message>
    <message>
        <source>a lossless save keeps the size and the format: Fennick can do this for JPEG and PNG files</source>
        <translation>ein verlustfreies Speichern behält Größe und Format: Fennick kann das für JPEG- und PNG-Dateien</translation>
    </message>
    <message>
        <source>the picture is too large to save as %1</source>
        <translation>das Bild ist zu groß, um es als %1 zu speichern</translation>
    </message>
    <message>
        <source>the original could not be read</source>
        <translation>das Original konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>it could not be read</source>
        <translation>es konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>its colour profile is damaged: a JPEG XL file that rebuilds it cannot be made</source>
        <translation>sein Farbprofil ist beschädigt: Eine JPEG-XL-Datei, die es wiederherstellt, lässt sich nicht erstellen</translation>
    </message>
    <message>
        <source>it is already as small as Fennick can make it</source>
        <translation>sie ist schon so klein, wie Fennick sie machen kann</translation>
    </message>
    <message>
        <source>the original&apos;s name is not valid UTF-8: Save Many reads it from its folder</source>
        <translation>der Name des Originals ist kein gültiges UTF-8: „Mehrere speichern“ liest es aus seinem Ordner</translation>
    </message>
    <message>
        <source>its name is not valid UTF-8: Save Many reads it from its folder</source>
        <translation>sein Name ist kein gültiges UTF-8: „Mehrere speichern“ liest es aus seinem Ordner</translation>
    </message>
    <message>
        <source>%1: too large to estimate (%2 MP; limit %3 MP)</source>
        <translation>%1: zu groß zum Schätzen (%2 MP; Grenze %3 MP)</translation>
    </message>
    <message>
        <source>%1: cannot estimate: %2</source>
        <translation>%1: nicht zu schätzen: %2</translation>
    </message>
</context>
<context>
    <name>FormatQualities</name>
    <message>
        <source>About the look of JPEG %1</source>
        <translation>Etwa das Aussehen von JPEG %1</translation>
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
    <message>
        <source>it holds %1 scans of its picture, far more than a photo needs</source>
        <translation>die Datei enthält %1 Durchläufe ihres Bildes, weit mehr, als ein Foto braucht</translation>
    </message>
    <message>
        <source>it holds more than %1 frames or pages, far more than a photo needs</source>
        <translation>es enthält mehr als %1 Bilder oder Seiten, weit mehr, als ein Foto braucht</translation>
    </message>
    <message>
        <source>its compressed text and profiles inflate to more than %1</source>
        <translation>sein komprimierter Text und seine Profile entpacken sich zu mehr als %1</translation>
    </message>
    <message>
        <source>it is an icon holding a picture of %1 × %2, and icons are at most %3 × %3</source>
        <translation>es ist ein Symbol mit einem Bild von %1 × %2, und Symbole sind höchstens %3 × %3 groß</translation>
    </message>
    <message>
        <source>it would need about %1 of memory, far more than its %2 of coded picture can hold</source>
        <translation>es bräuchte etwa %1 Speicher, weit mehr, als seine %2 kodiertes Bild enthalten können</translation>
    </message>
    <message>
        <source>it would need about %1 of memory, more than the %2 allowed</source>
        <translation>es bräuchte etwa %1 Speicher, mehr als die erlaubten %2</translation>
    </message>
    <message>
        <source>its %1 frames hold %2 megapixels in all, far more than a picture needs</source>
        <translation>ihre %1 Einzelbilder enthalten zusammen %2 Megapixel, weit mehr, als ein Bild braucht</translation>
    </message>
</context>
<context>
    <name>LosslessSave</name>
    <message>
        <source>only a JPEG file is turned or cut without loss</source>
        <translation>nur eine JPEG-Datei wird ohne Verlust gedreht oder zugeschnitten</translation>
    </message>
    <message>
        <source>its right or bottom edge holds part of a block, which a turn without loss cannot move: trimming that edge turns it</source>
        <translation>ihr rechter oder unterer Rand enthält einen angeschnittenen Block, den eine Drehung ohne Verlust nicht verschieben kann: wird dieser Rand abgeschnitten, lässt sie sich drehen</translation>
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
    <name>PresetBox</name>
    <message>
        <source>(changed)</source>
        <translation>(geändert)</translation>
    </message>
    <message>
        <source>Each file is saved once for each preset listed, all from one read of it.</source>
        <translation>Jede Datei wird einmal für jede aufgeführte Vorlage gespeichert, alle aus einem Lesen der Datei.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Save as Preset...</source>
        <translation>Als Vorlage speichern...</translation>
    </message>
    <message>
        <source>Rename Preset...</source>
        <translation>Vorlage umbenennen...</translation>
    </message>
    <message>
        <source>Delete Preset</source>
        <translation>Vorlage löschen</translation>
    </message>
    <message>
        <source>Restore the shipped presets</source>
        <translation>Die mitgelieferten Vorlagen wiederherstellen</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>Ausgabe hinzufügen</translation>
    </message>
    <message>
        <source>Adds the preset chosen to the outputs.</source>
        <translation>Fügt die gewählte Vorlage den Ausgaben hinzu.</translation>
    </message>
    <message>
        <source>Remove Output</source>
        <translation>Ausgabe entfernen</translation>
    </message>
    <message>
        <source>&amp;Preset:</source>
        <translation>&amp;Vorlage:</translation>
    </message>
    <message>
        <source>&amp;Outputs:</source>
        <translation>Aus&amp;gaben:</translation>
    </message>
    <message>
        <source>None: the choices below</source>
        <translation>Keine: die Wahl unten</translation>
    </message>
    <message>
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <source>Cannot change the presets: %1.</source>
        <translation>Die Vorlagen können nicht geändert werden: %1.</translation>
    </message>
    <message>
        <source>Save as Preset</source>
        <translation>Als Vorlage speichern</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Name der Vorlage:</translation>
    </message>
    <message>
        <source>choose one of your own presets to rename</source>
        <translation>wählen Sie eine eigene Vorlage zum Umbenennen</translation>
    </message>
    <message>
        <source>Rename Preset</source>
        <translation>Vorlage umbenennen</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>Neuer Name:</translation>
    </message>
    <message>
        <source>choose a preset to delete</source>
        <translation>wählen Sie eine Vorlage zum Löschen</translation>
    </message>
    <message>
        <source>choose a preset to add to the outputs</source>
        <translation>wählen Sie eine Vorlage, die den Ausgaben hinzugefügt werden soll</translation>
    </message>
</context>
<context>
    <name>PresetMenu</name>
    <message>
        <source>Save with &amp;Preset</source>
        <translation>Mit &amp;Vorlage speichern</translation>
    </message>
    <message>
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <source>A preset saves a file as it is: save the pasted picture first.</source>
        <translation>Eine Vorlage speichert eine Datei, wie sie ist: speichern Sie das eingefügte Bild zuerst.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>%1 kann nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Cannot save with the preset %1: %2.</source>
        <translation>Mit der Vorlage %1 kann nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Saving with the preset %1...</source>
        <translation>Mit der Vorlage %1 speichern...</translation>
    </message>
    <message>
        <source>Not saved with the preset %1: %2</source>
        <translation>Nicht mit der Vorlage %1 gespeichert: %2</translation>
    </message>
    <message>
        <source>Cannot save %1 with the preset %2: %3.</source>
        <translation>%1 kann nicht mit der Vorlage %2 gespeichert werden: %3.</translation>
    </message>
    <message>
        <source>Saved with the preset %1: %2 (%3 X %4, %5)</source>
        <translation>Mit der Vorlage %1 gespeichert: %2 (%3 X %4, %5)</translation>
    </message>
</context>
<context>
    <name>PresetRun</name>
    <message>
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <source>There is no preset named &quot;%1&quot;. The presets are: %2.</source>
        <translation>Es gibt keine Vorlage namens „%1“. Die Vorlagen sind: %2.</translation>
    </message>
    <message>
        <source>The preset %1 cannot be used: %2.</source>
        <translation>Die Vorlage %1 kann nicht verwendet werden: %2.</translation>
    </message>
    <message>
        <source>no image files were given</source>
        <translation>es wurden keine Bilddateien angegeben</translation>
    </message>
    <message>
        <source>the image engine (libvips) did not start</source>
        <translation>die Bildbibliothek (libvips) ist nicht gestartet</translation>
    </message>
    <message>
        <source>Cannot save with the preset %1: %2.</source>
        <translation>Mit der Vorlage %1 kann nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Saving with the preset %1...</source>
        <translation>Mit der Vorlage %1 speichern...</translation>
    </message>
    <message>
        <source>Saved with the preset %1</source>
        <translation>Mit der Vorlage %1 gespeichert</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>this version does not know %1</source>
        <translation>diese Version kennt %1 nicht</translation>
    </message>
    <message>
        <source>%1 takes a whole number, not &quot;%2&quot;</source>
        <translation>%1 nimmt eine ganze Zahl, nicht „%2“</translation>
    </message>
    <message>
        <source>it gives more than one of shorter, longer, width, height and percent</source>
        <translation>sie gibt mehr als eines von shorter, longer, width, height und percent an</translation>
    </message>
    <message>
        <source>this version does not know the format %1</source>
        <translation>diese Version kennt das Format %1 nicht</translation>
    </message>
    <message>
        <source>this version does not know %1 for %2</source>
        <translation>diese Version kennt %1 für %2 nicht</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Square post</source>
        <translation>Quadratischer Beitrag</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>cannot be used: %1</source>
        <translation>nicht verwendbar: %1</translation>
    </message>
    <message>
        <source>lossless</source>
        <translation>verlustfrei</translation>
    </message>
    <message>
        <source>shorter side %1</source>
        <translation>kürzere Seite %1</translation>
    </message>
    <message>
        <source>longer side %1</source>
        <translation>längere Seite %1</translation>
    </message>
    <message>
        <source>width %1</source>
        <translation>Breite %1</translation>
    </message>
    <message>
        <source>height %1</source>
        <translation>Höhe %1</translation>
    </message>
    <message>
        <source>%1% of the size</source>
        <translation>%1 % der Größe</translation>
    </message>
    <message>
        <source>own size</source>
        <translation>eigene Größe</translation>
    </message>
    <message>
        <source>%1 under %2 KB</source>
        <translation>%1 unter %2 KB</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>no metadata</source>
        <translation>keine Metadaten</translation>
    </message>
    <message>
        <source>named %1</source>
        <translation>benannt %1</translation>
    </message>
    <message>
        <source>beside each original</source>
        <translation>neben jedem Original</translation>
    </message>
    <message>
        <source>into %1</source>
        <translation>nach %1</translation>
    </message>
    <message>
        <source>a preset needs a name</source>
        <translation>eine Vorlage braucht einen Namen</translation>
    </message>
    <message>
        <source>a preset&apos;s name cannot hold / or \</source>
        <translation>der Name einer Vorlage darf weder / noch \ enthalten</translation>
    </message>
    <message>
        <source>%1 is the name of a shipped preset</source>
        <translation>%1 ist der Name einer mitgelieferten Vorlage</translation>
    </message>
    <message>
        <source>a preset named %1 exists</source>
        <translation>eine Vorlage namens %1 gibt es schon</translation>
    </message>
    <message>
        <source>the file %1 cannot be written</source>
        <translation>die Datei %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>there is no preset of yours named %1</source>
        <translation>es gibt keine eigene Vorlage namens %1</translation>
    </message>
    <message>
        <source>there is no preset named %1</source>
        <translation>es gibt keine Vorlage namens %1</translation>
    </message>
    <message>
        <source>the output folder must be a whole path, not %1</source>
        <translation>der Ausgabeordner muss ein vollständiger Pfad sein, nicht %1</translation>
    </message>
    <message>
        <source>inside %1 x %2</source>
        <translation>innerhalb von %1 x %2</translation>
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
    <message>
        <source>Save the files beside each original as the preset NAME says, as fennick-batch --preset does, then show the results.</source>
        <translation>Die Dateien neben jedem Original speichern, wie es die Vorlage NAME sagt, wie es fennick-batch --preset tut, dann die Ergebnisse zeigen.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
</context>
<context>
    <name>ShapeChoices</name>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>Wie es ist</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Hineinpassen</translation>
    </message>
    <message>
        <source>Fill (cut the rest)</source>
        <translation>Füllen (Rest abschneiden)</translation>
    </message>
    <message>
        <source>Pad with bars</source>
        <translation>Mit Rändern auffüllen</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>The interesting part</source>
        <translation>Der interessante Teil</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Transparent, else white</source>
        <translation>Transparent, sonst weiß</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>No turn</source>
        <translation>Nicht drehen</translation>
    </message>
    <message>
        <source>Right (90°)</source>
        <translation>Nach rechts (90°)</translation>
    </message>
    <message>
        <source>Upside down (180°)</source>
        <translation>Auf den Kopf (180°)</translation>
    </message>
    <message>
        <source>Left (270°)</source>
        <translation>Nach links (270°)</translation>
    </message>
    <message>
        <source>No flip</source>
        <translation>Nicht spiegeln</translation>
    </message>
    <message>
        <source>Flip horizontally</source>
        <translation>Waagerecht spiegeln</translation>
    </message>
    <message>
        <source>Flip vertically</source>
        <translation>Senkrecht spiegeln</translation>
    </message>
    <message>
        <source>Ratio:</source>
        <translation>Seitenverhältnis:</translation>
    </message>
    <message>
        <source>Box:</source>
        <translation>Rahmen:</translation>
    </message>
</context>
<context>
    <name>SizeTexts</name>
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
    <message numerus="yes">
        <source>%1 bytes</source>
        <translation>
            <numerusform>%1 Byte</numerusform>
            <numerusform>%1 Byte</numerusform>
        </translation>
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
        <source>Save to:</source>
        <translation>Speichern in:</translation>
    </message>
    <message>
        <source>One folder</source>
        <translation>Einen Ordner</translation>
    </message>
    <message>
        <source>Beside each original</source>
        <translation>Neben jedes Original</translation>
    </message>
    <message>
        <source>Folder beside each:</source>
        <translation>Ordner neben jedem:</translation>
    </message>
    <message>
        <source>none: right beside it</source>
        <translation>keiner: direkt daneben</translation>
    </message>
    <message>
        <source>A folder made beside each original to hold its smaller file; without one, the name must differ from {name}.</source>
        <translation>Ein Ordner, der neben jedem Original für dessen kleinere Datei angelegt wird; ohne ihn muss der Name von {name} abweichen.</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>The modification date each file written takes.</source>
        <translation>Das Änderungsdatum, das jede geschriebene Datei erhält.</translation>
    </message>
    <message>
        <source>the original&apos;s</source>
        <translation>das des Originals</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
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
    <message>
        <source>{name}: the file&apos;s name less its extension; {width} and {height}: the size written; {preset}: the preset&apos;s name; {format}: the format&apos;s key. The format&apos;s extension follows.</source>
        <translation>{name}: Dateiname ohne Endung; {width} und {height}: die geschriebene Größe; {preset}: der Name der Vorlage; {format}: der Schlüssel des Formats. Danach folgt die Endung des Formats.</translation>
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
        <source>Quality of the format chosen, 0 to 100</source>
        <translation>Qualität des gewählten Formats, 0 bis 100</translation>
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
        <source>Not saved:</source>
        <translation>Nicht gespeichert:</translation>
    </message>
    <message>
        <source>&amp;Fit to Window</source>
        <translation>An &amp;Fenster anpassen</translation>
    </message>
    <message>
        <source>&amp;Back to Original</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>&amp;Size to Workarea</source>
        <translation>&amp;Immer einpassen</translation>
    </message>
    <message>
        <source>Save &amp;Current Size...</source>
        <translation>&amp;Aktuelle Größe speichern...</translation>
    </message>
    <message>
        <source>Saved: %1 (%2 X %3, quality %4%5, %6)</source>
        <translation>Gespeichert: %1 (%2 X %3, Qualität %4%5, %6)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Puts the file Save Current Size would write on the clipboard.</source>
        <translation>Legt die Datei, die „Aktuelle Größe speichern“ schreiben würde, in die Zwischenablage.</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Opens the picture on the clipboard.</source>
        <translation>Öffnet das Bild in der Zwischenablage.</translation>
    </message>
    <message>
        <source>The clipboard holds no picture.</source>
        <translation>Die Zwischenablage enthält kein Bild.</translation>
    </message>
    <message>
        <source>Cannot paste the picture: %1.</source>
        <translation>Das Bild kann nicht eingefügt werden: %1.</translation>
    </message>
    <message>
        <source>Copying...</source>
        <translation>Wird kopiert...</translation>
    </message>
    <message>
        <source>Cannot copy the picture: %1.</source>
        <translation>Das Bild kann nicht kopiert werden: %1.</translation>
    </message>
    <message>
        <source>Copied: %1 X %2, %3</source>
        <translation>Kopiert: %1 × %2, %3</translation>
    </message>
    <message>
        <source>Pasted picture</source>
        <translation>Eingefügtes Bild</translation>
    </message>
    <message>
        <source>Save &amp;Losslessly...</source>
        <translation>&amp;Verlustfrei speichern...</translation>
    </message>
    <message>
        <source>The new file would take %1, more than the original&apos;s %2. Save it anyway?</source>
        <translation>Die neue Datei würde %1 belegen, mehr als die %2 des Originals. Trotzdem speichern?</translation>
    </message>
    <message numerus="yes">
        <source>(at the picture&apos;s own width, %n pixels: a lossless save keeps the size)</source>
        <translation>
            <numerusform>(in der eigenen Breite des Bildes, %n Pixel: verlustfreies Speichern behält die Größe)</numerusform>
            <numerusform>(in der eigenen Breite des Bildes, %n Pixel: verlustfreies Speichern behält die Größe)</numerusform>
        </translation>
    </message>
    <message>
        <source>Save the file, which rebuilds the original without its location, as...</source>
        <translation>Datei, die das Original ohne seinen Aufnahmeort wiederherstellt, speichern unter...</translation>
    </message>
    <message>
        <source>Not saved: %1: %2</source>
        <translation>Nicht gespeichert: %1: %2</translation>
    </message>
    <message>
        <source>%1 is already as small as Fennick can make it.</source>
        <translation>%1 ist schon so klein, wie Fennick sie machen kann.</translation>
    </message>
    <message>
        <source>needs about %1</source>
        <translation>braucht etwa %1</translation>
    </message>
    <message>
        <source>The memory this picture takes while it is open.</source>
        <translation>Der Speicher, den dieses Bild braucht, solange es geöffnet ist.</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>B&amp;ild</translation>
    </message>
    <message>
        <source>Rotate &amp;Right</source>
        <translation>Nach &amp;rechts drehen</translation>
    </message>
    <message>
        <source>Rotate &amp;Left</source>
        <translation>Nach &amp;links drehen</translation>
    </message>
    <message>
        <source>Flip &amp;Horizontally</source>
        <translation>&amp;Waagerecht spiegeln</translation>
    </message>
    <message>
        <source>Flip &amp;Vertically</source>
        <translation>&amp;Senkrecht spiegeln</translation>
    </message>
    <message>
        <source>Shape:</source>
        <translation>Form:</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>Wie es ist</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>Exact size...</source>
        <translation>Genaue Größe...</translation>
    </message>
    <message>
        <source>Exact Size</source>
        <translation>Genaue Größe</translation>
    </message>
    <message>
        <source>Width in pixels:</source>
        <translation>Breite in Pixeln:</translation>
    </message>
    <message>
        <source>Height in pixels:</source>
        <translation>Höhe in Pixeln:</translation>
    </message>
    <message>
        <source>%1 cannot be turned without loss as it is: its right or bottom edge holds part of a block of pixels. Trim that edge (at most 15 pixels) and save?</source>
        <translation>%1 lässt sich so nicht ohne Verlust drehen: Ihr rechter oder unterer Rand enthält einen angeschnittenen Pixelblock. Diesen Rand (höchstens 15 Pixel) abschneiden und speichern?</translation>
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
        <source>Original: %1; this file: %2</source>
        <translation>Original: %1; diese Datei: %2</translation>
    </message>
    <message>
        <source>the same size</source>
        <translation>gleich groß</translation>
    </message>
    <message>
        <source>%1% smaller</source>
        <translation>%1 % kleiner</translation>
    </message>
    <message>
        <source>%1% larger</source>
        <translation>%1 % größer</translation>
    </message>
</context>
</TS>
