<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BatchDialog</name>
    <message numerus="yes">
        <source>%n files, %1</source>
        <translation>
            <numerusform>%n file, %1</numerusform>
            <numerusform>%n files, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchProgress</name>
    <message numerus="yes">
        <source>About %n seconds left</source>
        <translation>
            <numerusform>About %n second left</numerusform>
            <numerusform>About %n seconds left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>About %n minutes left</source>
        <translation>
            <numerusform>About %n minute left</numerusform>
            <numerusform>About %n minutes left</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message numerus="yes">
        <source>Saved %1 of %n files beside their originals.</source>
        <translation>
            <numerusform>Saved %1 of %n file beside its original.</numerusform>
            <numerusform>Saved %1 of %n files beside their originals.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 of %n files to %2.</source>
        <translation>
            <numerusform>Saved %1 of %n file to %2.</numerusform>
            <numerusform>Saved %1 of %n files to %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Would save %1 of %n files beside their originals; nothing was written.</source>
        <translation>
            <numerusform>Would save %1 of %n file beside its original; nothing was written.</numerusform>
            <numerusform>Would save %1 of %n files beside their originals; nothing was written.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Would save %1 of %n files to %2; nothing was written.</source>
        <translation>
            <numerusform>Would save %1 of %n file to %2; nothing was written.</numerusform>
            <numerusform>Would save %1 of %n files to %2; nothing was written.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchSave</name>
    <message numerus="yes">
        <source>%n files Fennick made were left out</source>
        <translation>
            <numerusform>%n file Fennick made was left out</numerusform>
            <numerusform>%n files Fennick made were left out</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SizeTexts</name>
    <message numerus="yes">
        <source>%1 bytes</source>
        <translation>
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>nuvex</name>
    <message numerus="yes">
        <source>(at the picture&apos;s own width, %n pixels: a lossless save keeps the size)</source>
        <translation>
            <numerusform>(at the picture&apos;s own width, %n pixel: a lossless save keeps the size)</numerusform>
            <numerusform>(at the picture&apos;s own width, %n pixels: a lossless save keeps the size)</numerusform>
        </translation>
    </message>
</context>
</TS>
