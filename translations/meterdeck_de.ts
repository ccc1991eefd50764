<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Backup</name>
    <message>
        <source>Backup folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The resource memory has changes that are not saved to the module. Save them first, or discard them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save falied with code %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A backup reads every preset of the Orvane: the settings can be edited again once it has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>host %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This backup replaces %1 and deletes %2 files of an earlier backup in %3. Continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane did not tell what its slot holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its slot is empty, and the file of an earlier backup could not be deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane was disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane did not confirm loading the preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its entry of the slot table did not arrive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the image could not be read from the Orvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup incomplete: the Orvane was disconnected before the backup ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings it had before the backup could not be put back: the values of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup incomplete. Presets not backed up: %1, images not backed up: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No backup in %1: it holds no preset (.evp) or image (.evi) files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A restore puts a backup into the Orvane: the settings can be edited again once it has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring the backup in %1 replaces every preset slot and image on the module. Continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing in %1 was restored: no file in it can be put back into this Orvane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane has no preset slot %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slot table has no slot %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file cannot be read as a preset file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file holds no value of this Orvane&apos;s parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane has no resource memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane&apos;s slot table did not arrive whole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open image file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its %1 bytes do not fit the resource memory beside the images before it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preset slot %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane did not confirm emptying it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file changed since it was checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane did not confirm storing it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>image slots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Orvane&apos;s slot table did not arrive whole: no image slot was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the resource memory did not take it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore incomplete: the Orvane was disconnected before the restore ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore incomplete. Presets not restored: %1, images not restored: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore complete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorHelperDialog</name>
    <message>
        <source>Color Helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConsoleDock</name>
    <message>
        <source>Console</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DemoModule</name>
    <message>
        <source>Cannot replay: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DemoOptions</name>
    <message>
        <source>a new module&apos;s firmware: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a new module&apos;s flash: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no real pace; a replay without its recorded pauses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a module that answers as in the recording FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Also taken: %1.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Diagnostics</name>
    <message>
        <source>Fps:%1
Display:-
Process:-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fps:%1
Display:%2%
Process:%3%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot failed. Err code: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FeatureRecord</name>
    <message>
        <source>Startup preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Touch interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen saver timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen saver threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold stratup logo until pin go low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold stratup logo until pin go high</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo extra timeout [x 0.1sec]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show preset name [x 0.1sec]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button next preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button previous preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button toggle inputs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder for preset change - ch.A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder for preset change - ch.B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary preset select bit0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary preset select bit1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary preset select bit2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary preset select bit3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary preset select bit4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary preset select bit5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select next preset [x 10sec]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only presets change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0:30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:00 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2:00 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2:30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3:00 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3:30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-12 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-18 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-24 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-30 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-36 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-42 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-48 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-54 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>96 KHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>48 KHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Features</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not set a value: it takes KEY=VALUE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no feature setting &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a number from 0 to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of %2: it takes %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeatureSettings</name>
    <message>
        <source>Features</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No module is connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Features control is avaible since module firmware version 1.2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Features read timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Features write timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No feature setting was given.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Features</name>
    <message>
        <source>Features</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When enabled, there is a timeout of 3 sec., before current value it is stored.
When disabled, the module must be turned off without chage of the preset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Touch interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only presets change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen saver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is used slot 126 image.
It should be 320x240px.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0:30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:00 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2:00 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2:30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3:00 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3:30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-12 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-18 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-24 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-30 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-36 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-42 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-48 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-54 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold stratup logo until pin go low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold stratup logo until pin go high</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo extra timeout [x 0.1sec]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show preset name [x 0.1sec]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button next preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button previous preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button toggle inputs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder for preset change - ch.A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder for preset change - ch.B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bit5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bit0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary preset select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select next preset [x 10sec]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>96 KHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>48 KHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: All changes become active after device restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are unsaved modifications.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileWriter</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file does not read back as written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareImages</name>
    <message>
        <source>The firmware image %1 is not %2 bytes long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The firmware image %1 is missing.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostViewForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Color Helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Mode
Vu
Osc
Env
Spt
Gon
Anv
Fcy
Spm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A input
L1
L2
Differential</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B input
R1
R2
Differential</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Differential source
L1-R1
L2-R2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A boost
0 dB
13 dB
20 dB
29 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B boost
0 dB
13 dB
20 dB
29 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A gain
dB
0.75</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B gain
dB
0.75</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixed signal
No Mix
Mix-&gt;A
Mix-&gt;B
Mix-&gt;A&amp;B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap A and B
No swap
Swapped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polarity invert
No inv
Inv A
Inv B
Inv A&amp;B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 14</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A color at step 15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 14</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B color at step 15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A vertical position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B vertical position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A step delta
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B step delta
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A step scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B step scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samples per pixel
smp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steps to display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A fill
No
Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B fill
No
Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A bar color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A peak color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A tick color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A label color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simple images
Normal
Reduced height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A peak image change position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale labels correction
dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B bar color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B peak color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B tick color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B label color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B peak image change position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A horizontal position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A horizontal end
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B horizontal position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B horizontal end
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A vertical end
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B vertical end
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level change step
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level change step
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peaks width
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A min level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B min level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A max level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B max level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A scale type
Log
Lin
Split</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B scale type
Log
Lin
Split</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A attack
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B attack
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A hold
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B hold
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A post hold release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B post hold release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak A attack
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak B attack
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak A release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak B release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak A hold
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak B hold
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak A post hold release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak B post hold release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power mode
W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A horizontal split point
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B horizontal split point
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A split level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B split level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A lower scale part compression
CF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B lower scale part compression
CF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A higher scale part compression
CF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B higher scale part compression
CF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A bar image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B bar image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A peak image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B peak image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A Fine level correction
dB
0.01</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B Fine level correction
dB
0.01</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level detector
Bar:RMS, Peak:TruePEAK
All:TruePEAK
All:RMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overlap fill
Mix
A on top
B on top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A bar width
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B bar width
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A bar spacing
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B bar spacing
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A min frequency
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B min frequency
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A max frequency
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B max frequency
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A min level
dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B min level
dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A max level
dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B max level
dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low band high resolution
Disabled
Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timing correction
fps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band level calculation
Sum
Peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A frequency scale
Logarithmic
Linear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B frequency scale
Logarithmic
Linear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ruler color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samples per frame
smp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View mode
L-R, no rulers
L-R, with rulers
Vector, no rulers
Vector, with rulers
X-Y, no rulers
X-Y, with rulers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A needle color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak A needle color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B needle color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak B needle color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A start type
Both - round
Ch. - flat, Peak - round
Ch. - round, Peak - flat
Both - flat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B start type
Both - round
Ch. - flat, Peak - round
Ch. - round, Peak - flat
Both - flat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A needle width
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B needle width
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak A needle width
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak B needle width
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A scale type
Log
Lin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B scale type
Log
Lin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left peak threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right peak threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left peak active image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right peak active image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left and right peaks active image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A end radius
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak A end radius
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A start radius
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak A start radius
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A start angle
deg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A end angle
deg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B end radius
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak B end radius
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B start radius
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak B start radius
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B start angle
deg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B end angle
deg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A label in tune color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level bar color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level label color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A label background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level label background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B label in tune color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level bar tune color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level label color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B label background tune color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level label background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A label horizontal position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B label horizontal position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A label vertical position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B label vertical position
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A center frequency
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B center frequency
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A in tune range
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B in tune range
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A display range
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B display range
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A tracking speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B tracking speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digits update interval
fr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displayed level correction
dB
.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phase range
deg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phase in tune
deg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level attack
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level release
ms
0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Higher level scale compression
CF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split level
dB
0.0625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal split point
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lower level scale compression
CF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level bar image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level bar image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level bar start Y
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level bar end Y
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level label X
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. A level label Y
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level bar start Y
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level bar end Y
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level label X
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch. B level label Y
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal end
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical end
px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min frequency
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max frequency
Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min level
dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max level
dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tick color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency scale
Logarithmic
Linear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoadInfoDialog</name>
    <message>
        <source>Load info</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Meterdeck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load Preset...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Preset...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export Backup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore From Backup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Screen S&amp;napshot...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load Current Fnctn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save To &amp;Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Presets...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Resources...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Features...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load &amp;Info...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update Firmware...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Color Helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Meterdeck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Device Access...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meterdeck %1
Qt %2
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane: firmware %1, io %2, hardware %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Meterdeck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If the Orvane is not found, or the log says &quot;Failed to connect. Error: -3&quot;, Meterdeck may not be allowed to open it.

On Linux the udev rule %1 gives the user at the seat access to the Orvane. The package installs it; from the sources, copy packaging/70-orvane.rules to /etc/udev/rules.d/. Then load it:

sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger

unplug the Orvane, plug it in again and press Scan.

More in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore From Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An operation on the Orvane is still running. Quit once it has ended?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Module</name>
    <message>
        <source>ORVANE (%1:%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB driver is not installed! Do you want to proceed with installation?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder on the Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder on the Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which orientation do you prefer for your Orvane?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is running with old firmware. Proceed with upgrade?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Touch your finger to the display and keep it pressed, then hit the OK button in this dialogue. The display will start blinking to indicate execution of the firmware update. Please do not unplug your Orvane during this process.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The firmware update failed. It will start again the next time the Orvane is connected: press Scan to connect again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParColForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GroupBox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParEnumForm</name>
    <message>
        <source>Option %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParImgForm</name>
    <message>
        <source>No image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not in the slot table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParNumberForm</name>
    <message>
        <source>Steps of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParSwatchForm</name>
    <message>
        <source>Edit this colour in the view&apos;s colour editors</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParametersDock</name>
    <message>
        <source>Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No parameters to show: no module is connected, or it is still being read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetFile</name>
    <message>
        <source>%1: %2 does not hold an integer and was skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 does not hold a text and was skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 holds %3, outside the parameter&apos;s range, and was skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetSlotList</name>
    <message>
        <source>A name starting with &quot;ÿ&quot; would read as an empty slot.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Osc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Env</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vua</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fcy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetStore</name>
    <message>
        <source>Save Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset (*.evp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a preset file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetsManager</name>
    <message>
        <source>Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete preset %1 &quot;%2&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1 loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1 stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1 deleted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>View &amp; Input Signal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oscillator Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VU Meter Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envelope Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spectrum-bands Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goniometer Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analog VU Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency tune Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spectral Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordAction</name>
    <message>
        <source>Record USB Traffic...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record USB Traffic (the file holds preset names and images; send it only to whom you trust)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB captures (*.pcap)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplayModule</name>
    <message>
        <source>%1: record %2 comes more than a year after the transfer it follows: too late to replay in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no transfer of the program to replay</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourceMemory</name>
    <message>
        <source>Image TB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image LR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourceOperations</name>
    <message>
        <source>Not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1x%2 16bpp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This module has no resource memory that Meterdeck knows: images cannot be stored on it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slot table did not arrive whole from the module: images cannot be changed until it is read again. Press Scan to connect again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No slotst available. Memory in not formatted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no slot %1: the slot table has slots 1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The memory cannot hold a table of %1 entries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slot %1 is in use: delete its image first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read that file format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels and takes %3 bytes in the module, more than the %4 bytes left in the resource memory: it would take %5% of the memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels, larger than the screen (%3 x %4). It takes %5 bytes in the module, %6% of the resource memory, which has %7 bytes left.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slot %1 is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save falied with code %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slot %1 holds no picture that can be shown (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry of slot %1 is damaged: %2 x %3 pixels do not fit in its %4 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource read timeout</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourcesManager</name>
    <message>
        <source>Resources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space usage:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* {
border: 1px solid grey;
text-align: right;
margin-right: 30px;
}

::chunk {
     background-color: #05B8CC;
 }
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory is full! Save will fail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All stored data will be lost. Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Resource File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.png *.gif *.bmp *.jpg *.jpeg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are unsaved modifications.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slots 127</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No slotst available. Memory in not formatted!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenDock</name>
    <message>
        <source>Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zoom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each pixel of the module&apos;s screen as one or as two by two pixels, never smoothed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No frame yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No module is ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stale: no module is ready; the last frame that came whole is shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the first frame...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused while an operation runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stale: the last frame that came whole is shown.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SimState</name>
    <message>
        <source>This is not a saved state of the virtual module.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state has format %1; this program reads format %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state is of a module with flash 0x%1; this one has 0x%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>resource flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EEPROM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state goes on after its end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state holds %1 hosts; the module has %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host %1 of the saved state runs effect %2; the module&apos;s runs %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state holds values of %1 hosts; the module has %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host %1 of the saved state has %2 parameters; the module&apos;s has %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state holds %1 for parameter %2:%3, which the module cannot take.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state holds %1 preset slots; the module has %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset slot %1 of the saved state is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state is cut short.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 of the saved state is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 of the saved state holds %2 bytes; the module&apos;s holds %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No module found: plug in the Orvane and press Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected: %1, firmware %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Module in its update loader: Device &gt; Update Firmware...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsbCaptureReader</name>
    <message>
        <source>%1 is not a USB capture: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a capture of Linux USB traffic (link type %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is cut short or damaged at record %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: record %2 does not hold what its header says</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: record %2 holds a time out of range</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsbDock</name>
    <message>
        <source>USB Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you change functions on the Orvane, it will not be reflected in Meterdeck. Use this button to load the parameters for the current on-screen function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load Current Fnctn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;To Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configurations:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meterdeck - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resources update...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>demo</name>
    <message>
        <source>Meterdeck on a virtual Orvane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print every console line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End after SECONDS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save a PNG picture of the window to FILE on quitting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch the module&apos;s view every SECONDS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unplug the module every SECONDS, and plug it in again SECONDS later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the Screen dock (View &gt; Screen).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the editor&apos;s first colour after SECONDS, as its sliders would.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record the USB traffic to FILE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; see --help.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Record the USB traffic to FILE, for a bug report.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sets up the Orvane USB display module.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
