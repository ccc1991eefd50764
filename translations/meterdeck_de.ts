<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AutomationDialog</name>
    <message>
        <source>Automation</source>
        <translation>Automatisierung</translation>
    </message>
    <message>
        <source>Presets the program loads on its own:</source>
        <translation>Presets, die das Programm von selbst lädt:</translation>
    </message>
    <message>
        <source>The computer&apos;s resume is not seen here (logind is not on the system bus): resume rules do not run.</source>
        <translation>Das Aufwachen des Rechners ist hier nicht zu sehen (logind ist nicht am Systembus): Regeln für das Aufwachen laufen nicht.</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>The rules could not be kept.</source>
        <translation>Die Regeln konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>When the module connects</source>
        <translation>Wenn das Modul sich verbindet</translation>
    </message>
    <message>
        <source>After resume from suspend</source>
        <translation>Nach dem Aufwachen aus dem Ruhezustand</translation>
    </message>
    <message>
        <source>At a time of day</source>
        <translation>Zu einer Uhrzeit</translation>
    </message>
    <message>
        <source>Add Rule</source>
        <translation>Regel hinzufügen</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>Wann:</translation>
    </message>
    <message>
        <source>Time of day (HH:MM) and days (mon,tue,... or daily, weekdays, weekend):</source>
        <translation>Uhrzeit (HH:MM) und Tage (mon,tue,... oder daily, weekdays, weekend):</translation>
    </message>
    <message>
        <source>Put back the values from before the suspend</source>
        <translation>Die Werte von vor dem Ruhezustand zurückholen</translation>
    </message>
    <message>
        <source>Load preset %1</source>
        <translation>Preset %1 laden</translation>
    </message>
    <message>
        <source>Then:</source>
        <translation>Dann:</translation>
    </message>
    <message>
        <source>Replace the rule &quot;%1&quot;?</source>
        <translation>Die Regel „%1“ ersetzen?</translation>
    </message>
    <message>
        <source>Remove the rule &quot;%1&quot;?</source>
        <translation>Die Regel „%1“ entfernen?</translation>
    </message>
</context>
<context>
    <name>AutomationRule</name>
    <message>
        <source>&quot;%1&quot; is no time of day (HH:MM)</source>
        <translation>„%1“ ist keine Uhrzeit (HH:MM)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no days: mon,tue,... or daily, weekdays, weekend</source>
        <translation>„%1“ nennt keine Tage: mon,tue,... oder daily, weekdays, weekend</translation>
    </message>
    <message>
        <source>A rule is &quot;connect N&quot;, &quot;resume N|restore&quot; or &quot;time HH:MM [DAYS] N&quot;</source>
        <translation>Eine Regel ist „connect N“, „resume N|restore“ oder „time HH:MM [TAGE] N“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no preset number (1 to %2)</source>
        <translation>„%1“ ist keine Preset-Nummer (1 bis %2)</translation>
    </message>
    <message>
        <source>load preset %1</source>
        <translation>Preset %1 laden</translation>
    </message>
    <message>
        <source>put back the values from before</source>
        <translation>die Werte von vorher zurückholen</translation>
    </message>
    <message>
        <source>When the module connects: %1</source>
        <translation>Wenn das Modul sich verbindet: %1</translation>
    </message>
    <message>
        <source>After resume from suspend: %1</source>
        <translation>Nach dem Aufwachen aus dem Ruhezustand: %1</translation>
    </message>
    <message>
        <source>At %1 (%2): %3</source>
        <translation>Um %1 (%2): %3</translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>%1 kann nicht entfernt werden: %2</translation>
    </message>
</context>
<context>
    <name>BackgroundMode</name>
    <message>
        <source>&amp;Automation...</source>
        <translation>Au&amp;tomatisierung...</translation>
    </message>
    <message>
        <source>Start without a window: keep the module, with an icon in the tray.</source>
        <translation>Ohne Fenster starten: das Modul behalten, mit einem Symbol im Infobereich.</translation>
    </message>
    <message>
        <source>Load &amp;Preset</source>
        <translation>&amp;Preset laden</translation>
    </message>
    <message>
        <source>&amp;Show Window</source>
        <translation>&amp;Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Keep Running When the Window Closes</source>
        <translation>&amp;Weiterlaufen, wenn das Fenster schließt</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>Preset %1</translation>
    </message>
    <message>
        <source>Meterdeck: no Orvane connected</source>
        <translation>Meterdeck: kein Orvane verbunden</translation>
    </message>
    <message>
        <source>Meterdeck: Orvane connected</source>
        <translation>Meterdeck: Orvane verbunden</translation>
    </message>
    <message>
        <source>Meterdeck: Orvane connected, preset %1</source>
        <translation>Meterdeck: Orvane verbunden, Preset %1</translation>
    </message>
    <message>
        <source>Meterdeck keeps running in the background; Quit in its tray menu ends it.</source>
        <translation>Meterdeck läuft im Hintergrund weiter; Beenden in seinem Menü im Infobereich beendet es.</translation>
    </message>
    <message>
        <source>Meterdeck</source>
        <translation>Meterdeck</translation>
    </message>
    <message>
        <source>Start at Lo&amp;gin</source>
        <translation>Beim &amp;Anmelden starten</translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>Backup folder</source>
        <translation>Ordner für die Sicherung</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Ressourcen</translation>
    </message>
    <message>
        <source>The resource memory has changes that are not saved to the module. Save them first, or discard them?</source>
        <translation>Der Ressourcenspeicher hat Änderungen, die noch nicht im Modul gespeichert sind. Zuerst speichern oder verwerfen?</translation>
    </message>
    <message>
        <source>Resource</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Save falied with code %1</source>
        <translation>Speichern fehlgeschlagen mit Code %1</translation>
    </message>
    <message>
        <source>A backup reads every preset of the Orvane: the settings can be edited again once it has ended.</source>
        <translation>Eine Sicherung liest jedes Preset des Orvane: Die Einstellungen können wieder bearbeitet werden, sobald sie beendet ist.</translation>
    </message>
    <message>
        <source>host %1</source>
        <translation>Host %1</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>This backup replaces %1 and deletes %2 files of an earlier backup in %3. Continue?</source>
        <translation>Diese Sicherung ersetzt %1 und löscht %2 Dateien einer früheren Sicherung in %3. Fortfahren?</translation>
    </message>
    <message>
        <source>the Orvane did not tell what its slot holds</source>
        <translation>das Orvane hat nicht mitgeteilt, was sein Slot enthält</translation>
    </message>
    <message>
        <source>its slot is empty, and the file of an earlier backup could not be deleted</source>
        <translation>sein Slot ist leer, und die Datei einer früheren Sicherung konnte nicht gelöscht werden</translation>
    </message>
    <message>
        <source>the Orvane was disconnected</source>
        <translation>die Verbindung zum Orvane wurde getrennt</translation>
    </message>
    <message>
        <source>the Orvane did not confirm loading the preset</source>
        <translation>das Orvane hat das Laden des Presets nicht bestätigt</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>its entry of the slot table did not arrive</source>
        <translation>sein Eintrag der Slot-Tabelle ist nicht angekommen</translation>
    </message>
    <message>
        <source>the image could not be read from the Orvane</source>
        <translation>das Bild konnte nicht aus dem Orvane gelesen werden</translation>
    </message>
    <message>
        <source>Backup incomplete: the Orvane was disconnected before the backup ended.</source>
        <translation>Sicherung unvollständig: Die Verbindung zum Orvane wurde getrennt, bevor die Sicherung beendet war.</translation>
    </message>
    <message>
        <source>The settings it had before the backup could not be put back: the values of %1.</source>
        <translation>Die Einstellungen von vor der Sicherung konnten nicht zurückgesetzt werden: die Werte von %1.</translation>
    </message>
    <message>
        <source>Backup complete</source>
        <translation>Sicherung vollständig</translation>
    </message>
    <message>
        <source>Backup incomplete. Presets not backed up: %1, images not backed up: %2.</source>
        <translation>Sicherung unvollständig. Nicht gesicherte Presets: %1, nicht gesicherte Bilder: %2.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>No backup in %1: it holds no preset (.evp) or image (.evi) files.</source>
        <translation>Keine Sicherung in %1: Der Ordner enthält keine Preset-Dateien (.evp) oder Bilddateien (.evi).</translation>
    </message>
    <message>
        <source>A restore puts a backup into the Orvane: the settings can be edited again once it has ended.</source>
        <translation>Eine Wiederherstellung spielt eine Sicherung in das Orvane ein: Die Einstellungen können wieder bearbeitet werden, sobald sie beendet ist.</translation>
    </message>
    <message>
        <source>Restoring the backup in %1 replaces every preset slot and image on the module. Continue?</source>
        <translation>Das Wiederherstellen der Sicherung in %1 ersetzt jeden Preset-Slot und jedes Bild im Modul. Fortfahren?</translation>
    </message>
    <message>
        <source>Nothing in %1 was restored: no file in it can be put back into this Orvane.</source>
        <translation>Nichts aus %1 wurde wiederhergestellt: Keine Datei darin passt in dieses Orvane.</translation>
    </message>
    <message>
        <source>the Orvane has no preset slot %1</source>
        <translation>das Orvane hat keinen Preset-Slot %1</translation>
    </message>
    <message>
        <source>the slot table has no slot %1</source>
        <translation>die Slot-Tabelle hat keinen Slot %1</translation>
    </message>
    <message>
        <source>the file cannot be read as a preset file</source>
        <translation>die Datei kann nicht als Preset-Datei gelesen werden</translation>
    </message>
    <message>
        <source>the file holds no value of this Orvane&apos;s parameters</source>
        <translation>die Datei enthält keinen Wert der Parameter dieses Orvane</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>Preset %1</translation>
    </message>
    <message>
        <source>the Orvane has no resource memory</source>
        <translation>das Orvane hat keinen Ressourcenspeicher</translation>
    </message>
    <message>
        <source>the Orvane&apos;s slot table did not arrive whole</source>
        <translation>die Slot-Tabelle des Orvane ist nicht vollständig angekommen</translation>
    </message>
    <message>
        <source>Cannot open image file</source>
        <translation>Bilddatei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>die Datei ist beschädigt</translation>
    </message>
    <message>
        <source>its %1 bytes do not fit the resource memory beside the images before it</source>
        <translation>seine %1 Bytes passen neben den Bildern davor nicht mehr in den Ressourcenspeicher</translation>
    </message>
    <message>
        <source>preset slot %1</source>
        <translation>Preset-Slot %1</translation>
    </message>
    <message>
        <source>the Orvane did not confirm emptying it</source>
        <translation>das Orvane hat das Leeren nicht bestätigt</translation>
    </message>
    <message>
        <source>the file changed since it was checked</source>
        <translation>die Datei hat sich seit der Prüfung geändert</translation>
    </message>
    <message>
        <source>the Orvane did not confirm storing it</source>
        <translation>das Orvane hat das Speichern nicht bestätigt</translation>
    </message>
    <message>
        <source>image slots</source>
        <translation>Bild-Slots</translation>
    </message>
    <message>
        <source>the Orvane&apos;s slot table did not arrive whole: no image slot was changed</source>
        <translation>die Slot-Tabelle des Orvane ist nicht vollständig angekommen: Kein Bild-Slot wurde geändert</translation>
    </message>
    <message>
        <source>the resource memory did not take it</source>
        <translation>der Ressourcenspeicher hat es nicht angenommen</translation>
    </message>
    <message>
        <source>Restore incomplete: the Orvane was disconnected before the restore ended.</source>
        <translation>Wiederherstellung unvollständig: Die Verbindung zum Orvane wurde getrennt, bevor die Wiederherstellung beendet war.</translation>
    </message>
    <message>
        <source>Restore error %1</source>
        <translation>Fehler bei der Wiederherstellung: %1</translation>
    </message>
    <message>
        <source>Restore incomplete. Presets not restored: %1, images not restored: %2.</source>
        <translation>Wiederherstellung unvollständig. Nicht wiederhergestellte Presets: %1, nicht wiederhergestellte Bilder: %2.</translation>
    </message>
    <message>
        <source>Restore complete</source>
        <translation>Wiederherstellung vollständig</translation>
    </message>
    <message>
        <source>%1 presets and %2 images backed up into %3.</source>
        <translation>%1 Presets und %2 Bilder in %3 gesichert.</translation>
    </message>
    <message>
        <source>%1 presets and %2 images restored from %3.</source>
        <translation>%1 Presets und %2 Bilder aus %3 wiederhergestellt.</translation>
    </message>
</context>
<context>
    <name>ColorHelperDialog</name>
    <message>
        <source>Color Helper</source>
        <translation>Farbhelfer</translation>
    </message>
    <message>
        <source>From Color</source>
        <translation>Von Farbe</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>To Color</source>
        <translation>Bis Farbe</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>Pick in the list the colours to fill.</source>
        <translation>Wählen Sie in der Liste die Farben, die gefüllt werden sollen.</translation>
    </message>
</context>
<context>
    <name>ConsoleDock</name>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
</context>
<context>
    <name>DemoModule</name>
    <message>
        <source>Cannot replay: %1</source>
        <translation>Wiedergabe nicht möglich: %1</translation>
    </message>
</context>
<context>
    <name>DemoOptions</name>
    <message>
        <source>a new module&apos;s firmware: %1</source>
        <translation>die Firmware eines neuen Moduls: %1</translation>
    </message>
    <message>
        <source>a new module&apos;s flash: %1</source>
        <translation>der Flash-Speicher eines neuen Moduls: %1</translation>
    </message>
    <message>
        <source>no real pace; a replay without its recorded pauses</source>
        <translation>ohne echtes Tempo; eine Wiedergabe ohne ihre aufgezeichneten Pausen</translation>
    </message>
    <message>
        <source>a module that answers as in the recording FILE</source>
        <translation>ein Modul, das wie in der Aufzeichnung FILE antwortet</translation>
    </message>
    <message>
        <source>%1 takes %2</source>
        <translation>%1 erwartet %2</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1 für %2</translation>
    </message>
    <message>
        <source>  Also taken: %1.
</source>
        <translation>  Auch möglich: %1.
</translation>
    </message>
</context>
<context>
    <name>Diagnostics</name>
    <message>
        <source>Fps:%1
Display:-
Process:-</source>
        <translation>Fps:%1
Anzeige:-
Verarbeitung:-</translation>
    </message>
    <message>
        <source>Fps:%1
Display:%2%
Process:%3%</source>
        <translation>Fps:%1
Anzeige:%2%
Verarbeitung:%3%</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Snapshot failed. Err code: %1</source>
        <translation>Bildschirmfoto fehlgeschlagen. Fehlercode: %1</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Image (*.png)</source>
        <translation>Bild (*.png)</translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 und %n weiterer</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EditingDialog</name>
    <message>
        <source>There are unsaved modifications.</source>
        <translation>Es gibt ungespeicherte Änderungen.</translation>
    </message>
    <message>
        <source>Save them to %1?</source>
        <translation>In %1 speichern?</translation>
    </message>
</context>
<context>
    <name>FeatureRecord</name>
    <message>
        <source>Startup preset</source>
        <translation>Preset beim Start</translation>
    </message>
    <message>
        <source>Touch interface</source>
        <translation>Touch-Bedienung</translation>
    </message>
    <message>
        <source>Screen saver timeout</source>
        <translation>Wartezeit des Bildschirmschoners</translation>
    </message>
    <message>
        <source>Screen saver threshold</source>
        <translation>Schwelle des Bildschirmschoners</translation>
    </message>
    <message>
        <source>Hold stratup logo until pin go low</source>
        <translation>Startlogo halten, bis der Pin auf Low geht</translation>
    </message>
    <message>
        <source>Hold stratup logo until pin go high</source>
        <translation>Startlogo halten, bis der Pin auf High geht</translation>
    </message>
    <message>
        <source>Logo extra timeout [x 0.1sec]</source>
        <translation>Zusätzliche Logo-Zeit [x 0,1 s]</translation>
    </message>
    <message>
        <source>Show preset name [x 0.1sec]</source>
        <translation>Preset-Namen anzeigen [x 0,1 s]</translation>
    </message>
    <message>
        <source>Button next preset</source>
        <translation>Taste nächstes Preset</translation>
    </message>
    <message>
        <source>Button previous preset</source>
        <translation>Taste voriges Preset</translation>
    </message>
    <message>
        <source>Button toggle inputs</source>
        <translation>Taste Eingänge umschalten</translation>
    </message>
    <message>
        <source>Encoder for preset change - ch.A</source>
        <translation>Drehgeber für Presetwechsel - Kan. A</translation>
    </message>
    <message>
        <source>Encoder for preset change - ch.B</source>
        <translation>Drehgeber für Presetwechsel - Kan. B</translation>
    </message>
    <message>
        <source>Binary preset select bit0</source>
        <translation>Binäre Presetwahl Bit 0</translation>
    </message>
    <message>
        <source>Binary preset select bit1</source>
        <translation>Binäre Presetwahl Bit 1</translation>
    </message>
    <message>
        <source>Binary preset select bit2</source>
        <translation>Binäre Presetwahl Bit 2</translation>
    </message>
    <message>
        <source>Binary preset select bit3</source>
        <translation>Binäre Presetwahl Bit 3</translation>
    </message>
    <message>
        <source>Binary preset select bit4</source>
        <translation>Binäre Presetwahl Bit 4</translation>
    </message>
    <message>
        <source>Binary preset select bit5</source>
        <translation>Binäre Presetwahl Bit 5</translation>
    </message>
    <message>
        <source>Select next preset [x 10sec]</source>
        <translation>Nächstes Preset wählen [x 10 s]</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <source>First preset</source>
        <translation>Erstes Preset</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Only presets change</source>
        <translation>Nur Presetwechsel</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>0:30 min</source>
        <translation>0:30 min</translation>
    </message>
    <message>
        <source>1:00 min</source>
        <translation>1:00 min</translation>
    </message>
    <message>
        <source>1:30 min</source>
        <translation>1:30 min</translation>
    </message>
    <message>
        <source>2:00 min</source>
        <translation>2:00 min</translation>
    </message>
    <message>
        <source>2:30 min</source>
        <translation>2:30 min</translation>
    </message>
    <message>
        <source>3:00 min</source>
        <translation>3:00 min</translation>
    </message>
    <message>
        <source>3:30 min</source>
        <translation>3:30 min</translation>
    </message>
    <message>
        <source>-12 dB</source>
        <translation>-12 dB</translation>
    </message>
    <message>
        <source>-18 dB</source>
        <translation>-18 dB</translation>
    </message>
    <message>
        <source>-24 dB</source>
        <translation>-24 dB</translation>
    </message>
    <message>
        <source>-30 dB</source>
        <translation>-30 dB</translation>
    </message>
    <message>
        <source>-36 dB</source>
        <translation>-36 dB</translation>
    </message>
    <message>
        <source>-42 dB</source>
        <translation>-42 dB</translation>
    </message>
    <message>
        <source>-48 dB</source>
        <translation>-48 dB</translation>
    </message>
    <message>
        <source>-54 dB</source>
        <translation>-54 dB</translation>
    </message>
    <message>
        <source>96 KHz</source>
        <translation>96 kHz</translation>
    </message>
    <message>
        <source>48 KHz</source>
        <translation>48 kHz</translation>
    </message>
    <message>
        <source>U%1</source>
        <translation>U%1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>Moduleinstellungen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not set a value: it takes KEY=VALUE.</source>
        <translation>„%1“ setzt keinen Wert: Es wird KEY=VALUE erwartet.</translation>
    </message>
    <message>
        <source>There is no feature setting &quot;%1&quot;.</source>
        <translation>Es gibt keine Moduleinstellung „%1“.</translation>
    </message>
    <message>
        <source>a number from 0 to %1</source>
        <translation>eine Zahl von 0 bis %1</translation>
    </message>
    <message>
        <source>one of %1</source>
        <translation>eines von %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of %2: it takes %3.</source>
        <translation>„%1“ ist kein Wert von %2: Erwartet wird %3.</translation>
    </message>
</context>
<context>
    <name>FeatureSettings</name>
    <message>
        <source>Features</source>
        <translation>Moduleinstellungen</translation>
    </message>
    <message>
        <source>No module is connected.</source>
        <translation>Kein Modul ist verbunden.</translation>
    </message>
    <message>
        <source>Features control is avaible since module firmware version 1.2</source>
        <translation>Die Moduleinstellungen lassen sich ab der Modul-Firmware 1.2 ändern</translation>
    </message>
    <message>
        <source>Features read timeout</source>
        <translation>Zeitüberschreitung beim Lesen der Moduleinstellungen</translation>
    </message>
    <message>
        <source>Features write timeout</source>
        <translation>Zeitüberschreitung beim Schreiben der Moduleinstellungen</translation>
    </message>
    <message>
        <source>No feature setting was given.</source>
        <translation>Es wurde keine Moduleinstellung angegeben.</translation>
    </message>
</context>
<context>
    <name>Features</name>
    <message>
        <source>Features</source>
        <translation>Moduleinstellungen</translation>
    </message>
    <message>
        <source>Startup preset</source>
        <translation>Preset beim Start</translation>
    </message>
    <message>
        <source>When enabled, there is a timeout of 3 sec., before current value it is stored.
When disabled, the module must be turned off without chage of the preset.</source>
        <translation>Eingeschaltet wird der aktuelle Wert nach 3 Sekunden gespeichert.
Ausgeschaltet muss das Modul ausgeschaltet werden, ohne das Preset zu wechseln.</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <source>First preset</source>
        <translation>Erstes Preset</translation>
    </message>
    <message>
        <source>Touch interface</source>
        <translation>Touch-Bedienung</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Only presets change</source>
        <translation>Nur Presetwechsel</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Screen saver</source>
        <translation>Bildschirmschoner</translation>
    </message>
    <message>
        <source>There is used slot 126 image.
It should be 320x240px.</source>
        <translation>Verwendet wird das Bild in Slot 126.
Es sollte 320 x 240 Pixel groß sein.</translation>
    </message>
    <message>
        <source>0:30 min</source>
        <translation>0:30 min</translation>
    </message>
    <message>
        <source>1:00 min</source>
        <translation>1:00 min</translation>
    </message>
    <message>
        <source>1:30 min</source>
        <translation>1:30 min</translation>
    </message>
    <message>
        <source>2:00 min</source>
        <translation>2:00 min</translation>
    </message>
    <message>
        <source>2:30 min</source>
        <translation>2:30 min</translation>
    </message>
    <message>
        <source>3:00 min</source>
        <translation>3:00 min</translation>
    </message>
    <message>
        <source>3:30 min</source>
        <translation>3:30 min</translation>
    </message>
    <message>
        <source>-12 dB</source>
        <translation>-12 dB</translation>
    </message>
    <message>
        <source>-18 dB</source>
        <translation>-18 dB</translation>
    </message>
    <message>
        <source>-24 dB</source>
        <translation>-24 dB</translation>
    </message>
    <message>
        <source>-30 dB</source>
        <translation>-30 dB</translation>
    </message>
    <message>
        <source>-36 dB</source>
        <translation>-36 dB</translation>
    </message>
    <message>
        <source>-42 dB</source>
        <translation>-42 dB</translation>
    </message>
    <message>
        <source>-48 dB</source>
        <translation>-48 dB</translation>
    </message>
    <message>
        <source>-54 dB</source>
        <translation>-54 dB</translation>
    </message>
    <message>
        <source>Hold stratup logo until pin go low</source>
        <translation>Startlogo halten, bis der Pin auf Low geht</translation>
    </message>
    <message>
        <source>Hold stratup logo until pin go high</source>
        <translation>Startlogo halten, bis der Pin auf High geht</translation>
    </message>
    <message>
        <source>Button next preset</source>
        <translation>Taste nächstes Preset</translation>
    </message>
    <message>
        <source>Button previous preset</source>
        <translation>Taste voriges Preset</translation>
    </message>
    <message>
        <source>Button toggle inputs</source>
        <translation>Taste Eingänge umschalten</translation>
    </message>
    <message>
        <source>Encoder for preset change - ch.A</source>
        <translation>Drehgeber für Presetwechsel - Kan. A</translation>
    </message>
    <message>
        <source>Encoder for preset change - ch.B</source>
        <translation>Drehgeber für Presetwechsel - Kan. B</translation>
    </message>
    <message>
        <source>bit5</source>
        <translation>Bit 5</translation>
    </message>
    <message>
        <source>bit0</source>
        <translation>Bit 0</translation>
    </message>
    <message>
        <source>Binary preset select</source>
        <translation>Binäre Presetwahl</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>96 KHz</source>
        <translation>96 kHz</translation>
    </message>
    <message>
        <source>48 KHz</source>
        <translation>48 kHz</translation>
    </message>
    <message>
        <source>Note: All changes become active after device restart</source>
        <translation>Hinweis: Alle Änderungen werden nach einem Neustart des Geräts wirksam</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>Logo extra timeout</source>
        <translation>Zusätzliche Logo-Zeit</translation>
    </message>
    <message>
        <source>Show preset name</source>
        <translation>Preset-Namen anzeigen</translation>
    </message>
    <message>
        <source>Select next preset after</source>
        <translation>Nächstes Preset wählen nach</translation>
    </message>
    <message>
        <source>the Orvane&apos;s settings</source>
        <translation>die Einstellungen des Orvane</translation>
    </message>
</context>
<context>
    <name>FileWriter</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>kein Dateiname</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>die Datei ist nicht geöffnet</translation>
    </message>
    <message>
        <source>the file does not read back as written</source>
        <translation>die Datei liest sich nicht so zurück, wie sie geschrieben wurde</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>das Bild kann nicht kodiert werden</translation>
    </message>
</context>
<context>
    <name>FirmwareImages</name>
    <message>
        <source>The firmware image %1 is not %2 bytes long.</source>
        <translation>Das Firmware-Abbild %1 ist nicht %2 Bytes lang.</translation>
    </message>
    <message>
        <source>The firmware image %1 is missing.</source>
        <translation>Das Firmware-Abbild %1 fehlt.</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdate</name>
    <message>
        <source>Encoder on the Left</source>
        <translation>Drehgeber links</translation>
    </message>
    <message>
        <source>Encoder on the Right</source>
        <translation>Drehgeber rechts</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Which orientation do you prefer for your Orvane?</source>
        <translation>Welche Ausrichtung möchten Sie für Ihr Orvane?</translation>
    </message>
    <message>
        <source>The device is running with old firmware. Proceed with upgrade?</source>
        <translation>Das Gerät läuft mit alter Firmware. Mit der Aktualisierung fortfahren?</translation>
    </message>
    <message>
        <source>Touch your finger to the display and keep it pressed, then hit the OK button in this dialogue. The display will start blinking to indicate execution of the firmware update. Please do not unplug your Orvane during this process.</source>
        <translation>Legen Sie einen Finger auf das Display und halten Sie ihn dort, dann klicken Sie in diesem Dialog auf OK. Das Display beginnt zu blinken, solange die Firmware aktualisiert wird. Bitte ziehen Sie Ihr Orvane währenddessen nicht ab.</translation>
    </message>
    <message>
        <source>The firmware update failed. It will start again the next time the Orvane is connected: press Scan to connect again.</source>
        <translation>Die Aktualisierung der Firmware ist fehlgeschlagen. Sie beginnt erneut, wenn das Orvane das nächste Mal verbunden wird: Drücken Sie „Suchen“, um erneut zu verbinden.</translation>
    </message>
    <message>
        <source>Firmware %1 on the Orvane now, %2 after the update.</source>
        <translation>Firmware %1 jetzt auf dem Orvane, %2 nach der Aktualisierung.</translation>
    </message>
</context>
<context>
    <name>HostViewForm</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>&amp;Color Helper</source>
        <translation>&amp;Farbhelfer</translation>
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
        <translation>Ansichtsmodus
Vu
Osc
Env
Spt
Gon
Anv
Fcy
Spm</translation>
    </message>
    <message>
        <source>Ch. A input
L1
L2
Differential</source>
        <translation>Kan. A Eingang
L1
L2
Differenziell</translation>
    </message>
    <message>
        <source>Ch. B input
R1
R2
Differential</source>
        <translation>Kan. B Eingang
R1
R2
Differenziell</translation>
    </message>
    <message>
        <source>Differential source
L1-R1
L2-R2</source>
        <translation>Differenzquelle
L1-R1
L2-R2</translation>
    </message>
    <message>
        <source>Ch. A boost
0 dB
13 dB
20 dB
29 dB</source>
        <translation>Kan. A Anhebung
0 dB
13 dB
20 dB
29 dB</translation>
    </message>
    <message>
        <source>Ch. B boost
0 dB
13 dB
20 dB
29 dB</source>
        <translation>Kan. B Anhebung
0 dB
13 dB
20 dB
29 dB</translation>
    </message>
    <message>
        <source>Ch. A gain
dB
0.75</source>
        <translation>Kan. A Verstärkung
dB
0.75</translation>
    </message>
    <message>
        <source>Ch. B gain
dB
0.75</source>
        <translation>Kan. B Verstärkung
dB
0.75</translation>
    </message>
    <message>
        <source>Mixed signal
No Mix
Mix-&gt;A
Mix-&gt;B
Mix-&gt;A&amp;B</source>
        <translation>Gemischtes Signal
Keine Mischung
Mix-&gt;A
Mix-&gt;B
Mix-&gt;A&amp;B</translation>
    </message>
    <message>
        <source>Swap A and B
No swap
Swapped</source>
        <translation>A und B tauschen
Nicht getauscht
Getauscht</translation>
    </message>
    <message>
        <source>Polarity invert
No inv
Inv A
Inv B
Inv A&amp;B</source>
        <translation>Polarität umkehren
Keine Inv.
Inv. A
Inv. B
Inv. A&amp;B</translation>
    </message>
    <message>
        <source>Ch. A color</source>
        <translation>Kan. A Farbe</translation>
    </message>
    <message>
        <source>Ch. A color at step 1</source>
        <translation>Kan. A Farbe bei Stufe 1</translation>
    </message>
    <message>
        <source>Ch. A color at step 2</source>
        <translation>Kan. A Farbe bei Stufe 2</translation>
    </message>
    <message>
        <source>Ch. A color at step 3</source>
        <translation>Kan. A Farbe bei Stufe 3</translation>
    </message>
    <message>
        <source>Ch. A color at step 4</source>
        <translation>Kan. A Farbe bei Stufe 4</translation>
    </message>
    <message>
        <source>Ch. A color at step 5</source>
        <translation>Kan. A Farbe bei Stufe 5</translation>
    </message>
    <message>
        <source>Ch. A color at step 6</source>
        <translation>Kan. A Farbe bei Stufe 6</translation>
    </message>
    <message>
        <source>Ch. A color at step 7</source>
        <translation>Kan. A Farbe bei Stufe 7</translation>
    </message>
    <message>
        <source>Ch. A color at step 8</source>
        <translation>Kan. A Farbe bei Stufe 8</translation>
    </message>
    <message>
        <source>Ch. A color at step 9</source>
        <translation>Kan. A Farbe bei Stufe 9</translation>
    </message>
    <message>
        <source>Ch. A color at step 10</source>
        <translation>Kan. A Farbe bei Stufe 10</translation>
    </message>
    <message>
        <source>Ch. A color at step 11</source>
        <translation>Kan. A Farbe bei Stufe 11</translation>
    </message>
    <message>
        <source>Ch. A color at step 12</source>
        <translation>Kan. A Farbe bei Stufe 12</translation>
    </message>
    <message>
        <source>Ch. A color at step 13</source>
        <translation>Kan. A Farbe bei Stufe 13</translation>
    </message>
    <message>
        <source>Ch. A color at step 14</source>
        <translation>Kan. A Farbe bei Stufe 14</translation>
    </message>
    <message>
        <source>Ch. A color at step 15</source>
        <translation>Kan. A Farbe bei Stufe 15</translation>
    </message>
    <message>
        <source>Ch. B color</source>
        <translation>Kan. B Farbe</translation>
    </message>
    <message>
        <source>Ch. B color at step 1</source>
        <translation>Kan. B Farbe bei Stufe 1</translation>
    </message>
    <message>
        <source>Ch. B color at step 2</source>
        <translation>Kan. B Farbe bei Stufe 2</translation>
    </message>
    <message>
        <source>Ch. B color at step 3</source>
        <translation>Kan. B Farbe bei Stufe 3</translation>
    </message>
    <message>
        <source>Ch. B color at step 4</source>
        <translation>Kan. B Farbe bei Stufe 4</translation>
    </message>
    <message>
        <source>Ch. B color at step 5</source>
        <translation>Kan. B Farbe bei Stufe 5</translation>
    </message>
    <message>
        <source>Ch. B color at step 6</source>
        <translation>Kan. B Farbe bei Stufe 6</translation>
    </message>
    <message>
        <source>Ch. B color at step 7</source>
        <translation>Kan. B Farbe bei Stufe 7</translation>
    </message>
    <message>
        <source>Ch. B color at step 8</source>
        <translation>Kan. B Farbe bei Stufe 8</translation>
    </message>
    <message>
        <source>Ch. B color at step 9</source>
        <translation>Kan. B Farbe bei Stufe 9</translation>
    </message>
    <message>
        <source>Ch. B color at step 10</source>
        <translation>Kan. B Farbe bei Stufe 10</translation>
    </message>
    <message>
        <source>Ch. B color at step 11</source>
        <translation>Kan. B Farbe bei Stufe 11</translation>
    </message>
    <message>
        <source>Ch. B color at step 12</source>
        <translation>Kan. B Farbe bei Stufe 12</translation>
    </message>
    <message>
        <source>Ch. B color at step 13</source>
        <translation>Kan. B Farbe bei Stufe 13</translation>
    </message>
    <message>
        <source>Ch. B color at step 14</source>
        <translation>Kan. B Farbe bei Stufe 14</translation>
    </message>
    <message>
        <source>Ch. B color at step 15</source>
        <translation>Kan. B Farbe bei Stufe 15</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Ch. A vertical position
px</source>
        <translation>Kan. A vertikale Position
px</translation>
    </message>
    <message>
        <source>Ch. B vertical position
px</source>
        <translation>Kan. B vertikale Position
px</translation>
    </message>
    <message>
        <source>Ch. A step delta
px</source>
        <translation>Kan. A Schrittabstand
px</translation>
    </message>
    <message>
        <source>Ch. B step delta
px</source>
        <translation>Kan. B Schrittabstand
px</translation>
    </message>
    <message>
        <source>Ch. A step scale</source>
        <translation>Kan. A Schrittskala</translation>
    </message>
    <message>
        <source>Ch. B step scale</source>
        <translation>Kan. B Schrittskala</translation>
    </message>
    <message>
        <source>Samples per pixel
smp</source>
        <translation>Samples pro Pixel
smp</translation>
    </message>
    <message>
        <source>Steps to display</source>
        <translation>Angezeigte Stufen</translation>
    </message>
    <message>
        <source>Ch. A fill
No
Fill</source>
        <translation>Kan. A Füllung
Nein
Füllen</translation>
    </message>
    <message>
        <source>Ch. B fill
No
Fill</source>
        <translation>Kan. B Füllung
Nein
Füllen</translation>
    </message>
    <message>
        <source>Background image</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>Ch. A bar color</source>
        <translation>Kan. A Balkenfarbe</translation>
    </message>
    <message>
        <source>Ch. A peak color</source>
        <translation>Kan. A Spitzenfarbe</translation>
    </message>
    <message>
        <source>Ch. A tick color</source>
        <translation>Kan. A Teilstrichfarbe</translation>
    </message>
    <message>
        <source>Ch. A label color</source>
        <translation>Kan. A Beschriftungsfarbe</translation>
    </message>
    <message>
        <source>Simple images
Normal
Reduced height</source>
        <translation>Einfache Bilder
Normal
Verringerte Höhe</translation>
    </message>
    <message>
        <source>Ch. A peak image change position
px</source>
        <translation>Kan. A Wechselposition des Spitzenbilds
px</translation>
    </message>
    <message>
        <source>Scale labels correction
dB</source>
        <translation>Korrektur der Skalenbeschriftung
dB</translation>
    </message>
    <message>
        <source>Ch. B bar color</source>
        <translation>Kan. B Balkenfarbe</translation>
    </message>
    <message>
        <source>Ch. B peak color</source>
        <translation>Kan. B Spitzenfarbe</translation>
    </message>
    <message>
        <source>Ch. B tick color</source>
        <translation>Kan. B Teilstrichfarbe</translation>
    </message>
    <message>
        <source>Ch. B label color</source>
        <translation>Kan. B Beschriftungsfarbe</translation>
    </message>
    <message>
        <source>Ch. B peak image change position
px</source>
        <translation>Kan. B Wechselposition des Spitzenbilds
px</translation>
    </message>
    <message>
        <source>Ch. A horizontal position
px</source>
        <translation>Kan. A horizontale Position
px</translation>
    </message>
    <message>
        <source>Ch. A horizontal end
px</source>
        <translation>Kan. A horizontales Ende
px</translation>
    </message>
    <message>
        <source>Ch. B horizontal position
px</source>
        <translation>Kan. B horizontale Position
px</translation>
    </message>
    <message>
        <source>Ch. B horizontal end
px</source>
        <translation>Kan. B horizontales Ende
px</translation>
    </message>
    <message>
        <source>Ch. A vertical end
px</source>
        <translation>Kan. A vertikales Ende
px</translation>
    </message>
    <message>
        <source>Ch. B vertical end
px</source>
        <translation>Kan. B vertikales Ende
px</translation>
    </message>
    <message>
        <source>Ch. A level change step
px</source>
        <translation>Kan. A Pegelschritt
px</translation>
    </message>
    <message>
        <source>Ch. B level change step
px</source>
        <translation>Kan. B Pegelschritt
px</translation>
    </message>
    <message>
        <source>Peaks width
px</source>
        <translation>Breite der Spitzen
px</translation>
    </message>
    <message>
        <source>Ch. A min level
dB
0.0625</source>
        <translation>Kan. A min. Pegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Ch. B min level
dB
0.0625</source>
        <translation>Kan. B min. Pegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Ch. A max level
dB
0.0625</source>
        <translation>Kan. A max. Pegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Ch. B max level
dB
0.0625</source>
        <translation>Kan. B max. Pegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Ch. A scale type
Log
Lin
Split</source>
        <translation>Kan. A Skalentyp
Log
Lin
Geteilt</translation>
    </message>
    <message>
        <source>Ch. B scale type
Log
Lin
Split</source>
        <translation>Kan. B Skalentyp
Log
Lin
Geteilt</translation>
    </message>
    <message>
        <source>Ch. A attack
ms
0.1</source>
        <translation>Kan. A Anstieg
ms
0.1</translation>
    </message>
    <message>
        <source>Ch. B attack
ms
0.1</source>
        <translation>Kan. B Anstieg
ms
0.1</translation>
    </message>
    <message>
        <source>Ch. A release
ms
0.1</source>
        <translation>Kan. A Abfall
ms
0.1</translation>
    </message>
    <message>
        <source>Ch. B release
ms
0.1</source>
        <translation>Kan. B Abfall
ms
0.1</translation>
    </message>
    <message>
        <source>Ch. A hold
ms
0.1</source>
        <translation>Kan. A Haltezeit
ms
0.1</translation>
    </message>
    <message>
        <source>Ch. B hold
ms
0.1</source>
        <translation>Kan. B Haltezeit
ms
0.1</translation>
    </message>
    <message>
        <source>Ch. A post hold release
ms
0.1</source>
        <translation>Kan. A Abfall nach Haltezeit
ms
0.1</translation>
    </message>
    <message>
        <source>Ch. B post hold release
ms
0.1</source>
        <translation>Kan. B Abfall nach Haltezeit
ms
0.1</translation>
    </message>
    <message>
        <source>Peak A attack
ms
0.1</source>
        <translation>Spitze A Anstieg
ms
0.1</translation>
    </message>
    <message>
        <source>Peak B attack
ms
0.1</source>
        <translation>Spitze B Anstieg
ms
0.1</translation>
    </message>
    <message>
        <source>Peak A release
ms
0.1</source>
        <translation>Spitze A Abfall
ms
0.1</translation>
    </message>
    <message>
        <source>Peak B release
ms
0.1</source>
        <translation>Spitze B Abfall
ms
0.1</translation>
    </message>
    <message>
        <source>Peak A hold
ms
0.1</source>
        <translation>Spitze A Haltezeit
ms
0.1</translation>
    </message>
    <message>
        <source>Peak B hold
ms
0.1</source>
        <translation>Spitze B Haltezeit
ms
0.1</translation>
    </message>
    <message>
        <source>Peak A post hold release
ms
0.1</source>
        <translation>Spitze A Abfall nach Haltezeit
ms
0.1</translation>
    </message>
    <message>
        <source>Peak B post hold release
ms
0.1</source>
        <translation>Spitze B Abfall nach Haltezeit
ms
0.1</translation>
    </message>
    <message>
        <source>Power mode
W</source>
        <translation>Leistungsmodus
W</translation>
    </message>
    <message>
        <source>Ch. A horizontal split point
px</source>
        <translation>Kan. A horizontaler Teilungspunkt
px</translation>
    </message>
    <message>
        <source>Ch. B horizontal split point
px</source>
        <translation>Kan. B horizontaler Teilungspunkt
px</translation>
    </message>
    <message>
        <source>Ch. A split level
dB
0.0625</source>
        <translation>Kan. A Teilungspegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Ch. B split level
dB
0.0625</source>
        <translation>Kan. B Teilungspegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Ch. A lower scale part compression
CF</source>
        <translation>Kan. A Stauchung des unteren Skalenteils
CF</translation>
    </message>
    <message>
        <source>Ch. B lower scale part compression
CF</source>
        <translation>Kan. B Stauchung des unteren Skalenteils
CF</translation>
    </message>
    <message>
        <source>Ch. A higher scale part compression
CF</source>
        <translation>Kan. A Stauchung des oberen Skalenteils
CF</translation>
    </message>
    <message>
        <source>Ch. B higher scale part compression
CF</source>
        <translation>Kan. B Stauchung des oberen Skalenteils
CF</translation>
    </message>
    <message>
        <source>Ch. A bar image</source>
        <translation>Kan. A Balkenbild</translation>
    </message>
    <message>
        <source>Ch. B bar image</source>
        <translation>Kan. B Balkenbild</translation>
    </message>
    <message>
        <source>Ch. A peak image</source>
        <translation>Kan. A Spitzenbild</translation>
    </message>
    <message>
        <source>Ch. B peak image</source>
        <translation>Kan. B Spitzenbild</translation>
    </message>
    <message>
        <source>Ch. A Fine level correction
dB
0.01</source>
        <translation>Kan. A Feinkorrektur des Pegels
dB
0.01</translation>
    </message>
    <message>
        <source>Ch. B Fine level correction
dB
0.01</source>
        <translation>Kan. B Feinkorrektur des Pegels
dB
0.01</translation>
    </message>
    <message>
        <source>Level detector
Bar:RMS, Peak:TruePEAK
All:TruePEAK
All:RMS</source>
        <translation>Pegeldetektor
Balken:RMS, Spitze:TruePEAK
Alle:TruePEAK
Alle:RMS</translation>
    </message>
    <message>
        <source>Overlap fill
Mix
A on top
B on top</source>
        <translation>Füllung bei Überlappung
Mischen
A oben
B oben</translation>
    </message>
    <message>
        <source>Ch. A bar width
px</source>
        <translation>Kan. A Balkenbreite
px</translation>
    </message>
    <message>
        <source>Ch. B bar width
px</source>
        <translation>Kan. B Balkenbreite
px</translation>
    </message>
    <message>
        <source>Ch. A bar spacing
px</source>
        <translation>Kan. A Balkenabstand
px</translation>
    </message>
    <message>
        <source>Ch. B bar spacing
px</source>
        <translation>Kan. B Balkenabstand
px</translation>
    </message>
    <message>
        <source>Ch. A min frequency
Hz</source>
        <translation>Kan. A min. Frequenz
Hz</translation>
    </message>
    <message>
        <source>Ch. B min frequency
Hz</source>
        <translation>Kan. B min. Frequenz
Hz</translation>
    </message>
    <message>
        <source>Ch. A max frequency
Hz</source>
        <translation>Kan. A max. Frequenz
Hz</translation>
    </message>
    <message>
        <source>Ch. B max frequency
Hz</source>
        <translation>Kan. B max. Frequenz
Hz</translation>
    </message>
    <message>
        <source>Ch. A min level
dB</source>
        <translation>Kan. A min. Pegel
dB</translation>
    </message>
    <message>
        <source>Ch. B min level
dB</source>
        <translation>Kan. B min. Pegel
dB</translation>
    </message>
    <message>
        <source>Ch. A max level
dB</source>
        <translation>Kan. A max. Pegel
dB</translation>
    </message>
    <message>
        <source>Ch. B max level
dB</source>
        <translation>Kan. B max. Pegel
dB</translation>
    </message>
    <message>
        <source>Low band high resolution
Disabled
Enabled</source>
        <translation>Hohe Auflösung im unteren Band
Aus
Ein</translation>
    </message>
    <message>
        <source>Timing correction
fps</source>
        <translation>Zeitkorrektur
fps</translation>
    </message>
    <message>
        <source>Band level calculation
Sum
Peak</source>
        <translation>Berechnung des Bandpegels
Summe
Spitze</translation>
    </message>
    <message>
        <source>Ch. A frequency scale
Logarithmic
Linear</source>
        <translation>Kan. A Frequenzskala
Logarithmisch
Linear</translation>
    </message>
    <message>
        <source>Ch. B frequency scale
Logarithmic
Linear</source>
        <translation>Kan. B Frequenzskala
Logarithmisch
Linear</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Ruler color</source>
        <translation>Linealfarbe</translation>
    </message>
    <message>
        <source>Horizontal position
px</source>
        <translation>Horizontale Position
px</translation>
    </message>
    <message>
        <source>Vertical position
px</source>
        <translation>Vertikale Position
px</translation>
    </message>
    <message>
        <source>Samples per frame
smp</source>
        <translation>Samples pro Bild
smp</translation>
    </message>
    <message>
        <source>View mode
L-R, no rulers
L-R, with rulers
Vector, no rulers
Vector, with rulers
X-Y, no rulers
X-Y, with rulers</source>
        <translation>Ansichtsmodus
L-R, ohne Lineale
L-R, mit Linealen
Vektor, ohne Lineale
Vektor, mit Linealen
X-Y, ohne Lineale
X-Y, mit Linealen</translation>
    </message>
    <message>
        <source>Ch. A needle color</source>
        <translation>Kan. A Zeigerfarbe</translation>
    </message>
    <message>
        <source>Peak A needle color</source>
        <translation>Spitze A Zeigerfarbe</translation>
    </message>
    <message>
        <source>Ch. B needle color</source>
        <translation>Kan. B Zeigerfarbe</translation>
    </message>
    <message>
        <source>Peak B needle color</source>
        <translation>Spitze B Zeigerfarbe</translation>
    </message>
    <message>
        <source>A start type
Both - round
Ch. - flat, Peak - round
Ch. - round, Peak - flat
Both - flat</source>
        <translation>A Anfangsform
Beide - rund
Kan. - flach, Spitze - rund
Kan. - rund, Spitze - flach
Beide - flach</translation>
    </message>
    <message>
        <source>B start type
Both - round
Ch. - flat, Peak - round
Ch. - round, Peak - flat
Both - flat</source>
        <translation>B Anfangsform
Beide - rund
Kan. - flach, Spitze - rund
Kan. - rund, Spitze - flach
Beide - flach</translation>
    </message>
    <message>
        <source>Ch. A needle width
px</source>
        <translation>Kan. A Zeigerbreite
px</translation>
    </message>
    <message>
        <source>Ch. B needle width
px</source>
        <translation>Kan. B Zeigerbreite
px</translation>
    </message>
    <message>
        <source>Peak A needle width
px</source>
        <translation>Spitze A Zeigerbreite
px</translation>
    </message>
    <message>
        <source>Peak B needle width
px</source>
        <translation>Spitze B Zeigerbreite
px</translation>
    </message>
    <message>
        <source>Ch. A scale type
Log
Lin</source>
        <translation>Kan. A Skalentyp
Log
Lin</translation>
    </message>
    <message>
        <source>Ch. B scale type
Log
Lin</source>
        <translation>Kan. B Skalentyp
Log
Lin</translation>
    </message>
    <message>
        <source>Left peak threshold</source>
        <translation>Schwelle der linken Spitze</translation>
    </message>
    <message>
        <source>Right peak threshold</source>
        <translation>Schwelle der rechten Spitze</translation>
    </message>
    <message>
        <source>Left peak active image</source>
        <translation>Bild bei linker Spitze</translation>
    </message>
    <message>
        <source>Right peak active image</source>
        <translation>Bild bei rechter Spitze</translation>
    </message>
    <message>
        <source>Left and right peaks active image</source>
        <translation>Bild bei linker und rechter Spitze</translation>
    </message>
    <message>
        <source>Ch. A end radius
px</source>
        <translation>Kan. A Endradius
px</translation>
    </message>
    <message>
        <source>Peak A end radius
px</source>
        <translation>Spitze A Endradius
px</translation>
    </message>
    <message>
        <source>Ch. A start radius
px</source>
        <translation>Kan. A Anfangsradius
px</translation>
    </message>
    <message>
        <source>Peak A start radius
px</source>
        <translation>Spitze A Anfangsradius
px</translation>
    </message>
    <message>
        <source>Ch. A start angle
deg</source>
        <translation>Kan. A Anfangswinkel
Grad</translation>
    </message>
    <message>
        <source>Ch. A end angle
deg</source>
        <translation>Kan. A Endwinkel
Grad</translation>
    </message>
    <message>
        <source>Ch. B end radius
px</source>
        <translation>Kan. B Endradius
px</translation>
    </message>
    <message>
        <source>Peak B end radius
px</source>
        <translation>Spitze B Endradius
px</translation>
    </message>
    <message>
        <source>Ch. B start radius
px</source>
        <translation>Kan. B Anfangsradius
px</translation>
    </message>
    <message>
        <source>Peak B start radius
px</source>
        <translation>Spitze B Anfangsradius
px</translation>
    </message>
    <message>
        <source>Ch. B start angle
deg</source>
        <translation>Kan. B Anfangswinkel
Grad</translation>
    </message>
    <message>
        <source>Ch. B end angle
deg</source>
        <translation>Kan. B Endwinkel
Grad</translation>
    </message>
    <message>
        <source>Ch. A label in tune color</source>
        <translation>Kan. A Beschriftungsfarbe bei Stimmung</translation>
    </message>
    <message>
        <source>Ch. A level bar color</source>
        <translation>Kan. A Farbe des Pegelbalkens</translation>
    </message>
    <message>
        <source>Ch. A level label color</source>
        <translation>Kan. A Farbe der Pegelbeschriftung</translation>
    </message>
    <message>
        <source>Ch. A label background color</source>
        <translation>Kan. A Hintergrundfarbe der Beschriftung</translation>
    </message>
    <message>
        <source>Ch. A level label background color</source>
        <translation>Kan. A Hintergrundfarbe der Pegelbeschriftung</translation>
    </message>
    <message>
        <source>Ch. B label in tune color</source>
        <translation>Kan. B Beschriftungsfarbe bei Stimmung</translation>
    </message>
    <message>
        <source>Ch. B level bar tune color</source>
        <translation>Kan. B Stimmfarbe des Pegelbalkens</translation>
    </message>
    <message>
        <source>Ch. B level label color</source>
        <translation>Kan. B Farbe der Pegelbeschriftung</translation>
    </message>
    <message>
        <source>Ch. B label background tune color</source>
        <translation>Kan. B Stimm-Hintergrundfarbe der Beschriftung</translation>
    </message>
    <message>
        <source>Ch. B level label background color</source>
        <translation>Kan. B Hintergrundfarbe der Pegelbeschriftung</translation>
    </message>
    <message>
        <source>Ch. A label horizontal position
px</source>
        <translation>Kan. A horizontale Position der Beschriftung
px</translation>
    </message>
    <message>
        <source>Ch. B label horizontal position
px</source>
        <translation>Kan. B horizontale Position der Beschriftung
px</translation>
    </message>
    <message>
        <source>Ch. A label vertical position
px</source>
        <translation>Kan. A vertikale Position der Beschriftung
px</translation>
    </message>
    <message>
        <source>Ch. B label vertical position
px</source>
        <translation>Kan. B vertikale Position der Beschriftung
px</translation>
    </message>
    <message>
        <source>Ch. A center frequency
Hz</source>
        <translation>Kan. A Mittenfrequenz
Hz</translation>
    </message>
    <message>
        <source>Ch. B center frequency
Hz</source>
        <translation>Kan. B Mittenfrequenz
Hz</translation>
    </message>
    <message>
        <source>Ch. A in tune range
Hz</source>
        <translation>Kan. A Stimmbereich
Hz</translation>
    </message>
    <message>
        <source>Ch. B in tune range
Hz</source>
        <translation>Kan. B Stimmbereich
Hz</translation>
    </message>
    <message>
        <source>Ch. A display range
Hz</source>
        <translation>Kan. A Anzeigebereich
Hz</translation>
    </message>
    <message>
        <source>Ch. B display range
Hz</source>
        <translation>Kan. B Anzeigebereich
Hz</translation>
    </message>
    <message>
        <source>Ch. A tracking speed</source>
        <translation>Kan. A Nachführgeschwindigkeit</translation>
    </message>
    <message>
        <source>Ch. B tracking speed</source>
        <translation>Kan. B Nachführgeschwindigkeit</translation>
    </message>
    <message>
        <source>Digits update interval
fr</source>
        <translation>Aktualisierungsintervall der Ziffern
fr</translation>
    </message>
    <message>
        <source>Displayed level correction
dB
.1</source>
        <translation>Korrektur des angezeigten Pegels
dB
.1</translation>
    </message>
    <message>
        <source>Phase range
deg</source>
        <translation>Phasenbereich
Grad</translation>
    </message>
    <message>
        <source>Phase in tune
deg</source>
        <translation>Phase bei Stimmung
Grad</translation>
    </message>
    <message>
        <source>Min level
dB
0.0625</source>
        <translation>Min. Pegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Max level
dB
0.0625</source>
        <translation>Max. Pegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Level attack
ms
0.1</source>
        <translation>Pegelanstieg
ms
0.1</translation>
    </message>
    <message>
        <source>Level release
ms
0.1</source>
        <translation>Pegelabfall
ms
0.1</translation>
    </message>
    <message>
        <source>Higher level scale compression
CF</source>
        <translation>Stauchung der oberen Pegelskala
CF</translation>
    </message>
    <message>
        <source>Split level
dB
0.0625</source>
        <translation>Teilungspegel
dB
0.0625</translation>
    </message>
    <message>
        <source>Horizontal split point
px</source>
        <translation>Horizontaler Teilungspunkt
px</translation>
    </message>
    <message>
        <source>Lower level scale compression
CF</source>
        <translation>Stauchung der unteren Pegelskala
CF</translation>
    </message>
    <message>
        <source>Ch. A level bar image</source>
        <translation>Kan. A Bild des Pegelbalkens</translation>
    </message>
    <message>
        <source>Ch. B level bar image</source>
        <translation>Kan. B Bild des Pegelbalkens</translation>
    </message>
    <message>
        <source>Ch. A level bar start Y
px</source>
        <translation>Kan. A Anfang Y des Pegelbalkens
px</translation>
    </message>
    <message>
        <source>Ch. A level bar end Y
px</source>
        <translation>Kan. A Ende Y des Pegelbalkens
px</translation>
    </message>
    <message>
        <source>Ch. A level label X
px</source>
        <translation>Kan. A X der Pegelbeschriftung
px</translation>
    </message>
    <message>
        <source>Ch. A level label Y
px</source>
        <translation>Kan. A Y der Pegelbeschriftung
px</translation>
    </message>
    <message>
        <source>Ch. B level bar start Y
px</source>
        <translation>Kan. B Anfang Y des Pegelbalkens
px</translation>
    </message>
    <message>
        <source>Ch. B level bar end Y
px</source>
        <translation>Kan. B Ende Y des Pegelbalkens
px</translation>
    </message>
    <message>
        <source>Ch. B level label X
px</source>
        <translation>Kan. B X der Pegelbeschriftung
px</translation>
    </message>
    <message>
        <source>Ch. B level label Y
px</source>
        <translation>Kan. B Y der Pegelbeschriftung
px</translation>
    </message>
    <message>
        <source>Horizontal end
px</source>
        <translation>Horizontales Ende
px</translation>
    </message>
    <message>
        <source>Vertical end
px</source>
        <translation>Vertikales Ende
px</translation>
    </message>
    <message>
        <source>Min frequency
Hz</source>
        <translation>Min. Frequenz
Hz</translation>
    </message>
    <message>
        <source>Max frequency
Hz</source>
        <translation>Max. Frequenz
Hz</translation>
    </message>
    <message>
        <source>Min level
dB</source>
        <translation>Min. Pegel
dB</translation>
    </message>
    <message>
        <source>Max level
dB</source>
        <translation>Max. Pegel
dB</translation>
    </message>
    <message>
        <source>Tick color</source>
        <translation>Teilstrichfarbe</translation>
    </message>
    <message>
        <source>Label color</source>
        <translation>Beschriftungsfarbe</translation>
    </message>
    <message>
        <source>Frequency scale
Logarithmic
Linear</source>
        <translation>Frequenzskala
Logarithmisch
Linear</translation>
    </message>
    <message>
        <source>Unknown %1 %2</source>
        <translation>Unbekannt %1 %2</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>L&amp;anguage</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>&amp;System Language</source>
        <translation>&amp;Systemsprache</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>The window speaks %1 from its next start.</source>
        <translation>Das Fenster spricht ab dem nächsten Start %1.</translation>
    </message>
</context>
<context>
    <name>LoadInfoDialog</name>
    <message>
        <source>Load info</source>
        <translation>Auslastung</translation>
    </message>
    <message>
        <source>Frames per second:</source>
        <translation>Bilder pro Sekunde:</translation>
    </message>
    <message>
        <source>Drawing the display:</source>
        <translation>Zeichnen der Anzeige:</translation>
    </message>
    <message>
        <source>Processing the signal:</source>
        <translation>Verarbeiten des Signals:</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Meterdeck</source>
        <translation>Meterdeck</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Load Preset...</source>
        <translation>Preset &amp;laden...</translation>
    </message>
    <message>
        <source>&amp;Save Preset...</source>
        <translation>Preset &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Export Backup...</source>
        <translation>Sicherung &amp;exportieren...</translation>
    </message>
    <message>
        <source>&amp;Restore From Backup...</source>
        <translation>Aus Sicherung &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>Save Screen S&amp;napshot...</source>
        <translation>Bildschirm&amp;foto speichern...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>&amp;Gerät</translation>
    </message>
    <message>
        <source>&amp;Scan</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Load Current Fnctn</source>
        <translation>Aktuelle F&amp;unktion laden</translation>
    </message>
    <message>
        <source>Save To &amp;Device</source>
        <translation>Im &amp;Gerät speichern</translation>
    </message>
    <message>
        <source>&amp;Presets...</source>
        <translation>&amp;Presets...</translation>
    </message>
    <message>
        <source>&amp;Resources...</source>
        <translation>&amp;Ressourcen...</translation>
    </message>
    <message>
        <source>&amp;Features...</source>
        <translation>&amp;Moduleinstellungen...</translation>
    </message>
    <message>
        <source>Load &amp;Info...</source>
        <translation>&amp;Auslastung...</translation>
    </message>
    <message>
        <source>&amp;Update Firmware...</source>
        <translation>Firm&amp;ware aktualisieren...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Log</source>
        <translation>&amp;Protokoll</translation>
    </message>
    <message>
        <source>&amp;Color Helper</source>
        <translation>&amp;Farbhelfer</translation>
    </message>
    <message>
        <source>&amp;Parameters</source>
        <translation>P&amp;arameter</translation>
    </message>
    <message>
        <source>&amp;Screen</source>
        <translation>&amp;Bildschirm</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Meterdeck</source>
        <translation>&amp;Über Meterdeck</translation>
    </message>
    <message>
        <source>&amp;Device Access...</source>
        <translation>&amp;Gerätezugriff...</translation>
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
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>Undo %1 in %2</source>
        <translation>%1 in %2 rückgängig machen</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>Redo %1 in %2</source>
        <translation>%1 in %2 wiederholen</translation>
    </message>
    <message>
        <source>Meterdeck %1
Qt %2
%3</source>
        <translation>Meterdeck %1
Qt %2
%3</translation>
    </message>
    <message>
        <source>Orvane: firmware %1, io %2, hardware %3</source>
        <translation>Orvane: Firmware %1, E/A %2, Hardware %3</translation>
    </message>
    <message>
        <source>About Meterdeck</source>
        <translation>Über Meterdeck</translation>
    </message>
    <message>
        <source>Device Access</source>
        <translation>Gerätezugriff</translation>
    </message>
    <message>
        <source>If the Orvane is not found, or the log says &quot;Failed to connect. Error: -3&quot;, Meterdeck may not be allowed to open it.

On Linux the udev rule %1 gives the user at the seat access to the Orvane. The package installs it; from the sources, copy packaging/70-orvane.rules to /etc/udev/rules.d/. Then load it:

sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger

unplug the Orvane, plug it in again and press Scan.

More in %2.</source>
        <translation>Wenn das Orvane nicht gefunden wird oder das Protokoll „Failed to connect. Error: -3“ meldet, darf Meterdeck es vielleicht nicht öffnen.

Unter Linux gibt die udev-Regel %1 dem Benutzer am Arbeitsplatz Zugriff auf das Orvane. Das Paket installiert sie; bei einer Installation aus den Quellen kopieren Sie packaging/70-orvane.rules nach /etc/udev/rules.d/. Laden Sie sie dann:

sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger

Ziehen Sie das Orvane ab, stecken Sie es wieder ein und drücken Sie „Suchen“.

Mehr in %2.</translation>
    </message>
    <message>
        <source>Restore From Backup</source>
        <translation>Aus Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Export Backup</source>
        <translation>Sicherung exportieren</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>An operation on the Orvane is still running. Quit once it has ended?</source>
        <translation>Ein Vorgang am Orvane läuft noch. Beenden, sobald er abgeschlossen ist?</translation>
    </message>
    <message>
        <source>Sets up the Orvane USB display module and the audio visualisations it draws: its views and colours, presets, images and settings.</source>
        <translation>Richtet das USB-Anzeigemodul Orvane und die Audio-Visualisierungen ein, die es zeichnet: seine Ansichten und Farben, Presets, Bilder und Einstellungen.</translation>
    </message>
    <message>
        <source>No licence has been chosen for Meterdeck yet.</source>
        <translation>Für Meterdeck wurde noch keine Lizenz gewählt.</translation>
    </message>
    <message>
        <source>Put a backup from a folder into the Orvane: every preset slot and image slot</source>
        <translation>Eine Sicherung aus einem Ordner in das Orvane zurückspielen: jeden Preset-Slot und Bild-Slot</translation>
    </message>
    <message>
        <source>Save every preset and image of the Orvane into a folder</source>
        <translation>Jedes Preset und Bild des Orvane in einem Ordner sichern</translation>
    </message>
    <message>
        <source>Meterdeck - %1</source>
        <translation>Meterdeck - %1</translation>
    </message>
</context>
<context>
    <name>Module</name>
    <message>
        <source>ORVANE (%1:%2)</source>
        <translation>ORVANE (%1:%2)</translation>
    </message>
    <message>
        <source>USB error</source>
        <translation>USB-Fehler</translation>
    </message>
    <message>
        <source>USB driver is not installed! Do you want to proceed with installation?</source>
        <translation>Der USB-Treiber ist nicht installiert! Möchten Sie mit der Installation fortfahren?</translation>
    </message>
</context>
<context>
    <name>ParColForm</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>GroupBox</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 of %2: 0 to %3, in steps of %4</source>
        <translation>%1 von %2: 0 bis %3, in Schritten von %4</translation>
    </message>
</context>
<context>
    <name>ParEnumForm</name>
    <message>
        <source>Option %1</source>
        <translation>Option %1</translation>
    </message>
</context>
<context>
    <name>ParImgForm</name>
    <message>
        <source>No image</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>%1: not in the slot table</source>
        <translation>%1: nicht in der Slot-Tabelle</translation>
    </message>
    <message>
        <source>%1: empty</source>
        <translation>%1: leer</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ParNumberForm</name>
    <message>
        <source>Steps of %1</source>
        <translation>In Schritten von %1</translation>
    </message>
</context>
<context>
    <name>ParSwatchForm</name>
    <message>
        <source>Edit this colour in the view&apos;s colour editors</source>
        <translation>Diese Farbe in den Farbeditoren der Ansicht bearbeiten</translation>
    </message>
</context>
<context>
    <name>ParametersDock</name>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>No parameters to show: no module is connected, or it is still being read.</source>
        <translation>Keine Parameter anzuzeigen: Kein Modul ist verbunden, oder es wird noch gelesen.</translation>
    </message>
</context>
<context>
    <name>PresetFile</name>
    <message>
        <source>%1: %2 does not hold an integer and was skipped</source>
        <translation>%1: %2 enthält keine ganze Zahl und wurde übersprungen</translation>
    </message>
    <message>
        <source>%1: %2 does not hold a text and was skipped</source>
        <translation>%1: %2 enthält keinen Text und wurde übersprungen</translation>
    </message>
    <message>
        <source>%1: %2 holds %3, outside the parameter&apos;s range, and was skipped</source>
        <translation>%1: %2 enthält %3, außerhalb des Bereichs des Parameters, und wurde übersprungen</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>die Datei ist nicht geöffnet</translation>
    </message>
</context>
<context>
    <name>PresetFileOperations</name>
    <message>
        <source>Save Preset</source>
        <translation>Preset speichern</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>Preset laden</translation>
    </message>
    <message>
        <source>Preset (*.evp)</source>
        <translation>Preset (*.evp)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 is not a preset file</source>
        <translation>%1 ist keine Preset-Datei</translation>
    </message>
</context>
<context>
    <name>PresetSlotList</name>
    <message>
        <source>A name starting with &quot;ÿ&quot; would read as an empty slot.</source>
        <translation>Ein Name, der mit „ÿ“ beginnt, würde als leerer Slot gelesen.</translation>
    </message>
    <message>
        <source>Vu</source>
        <translation>Vu</translation>
    </message>
    <message>
        <source>Osc</source>
        <translation>Osc</translation>
    </message>
    <message>
        <source>Env</source>
        <translation>Env</translation>
    </message>
    <message>
        <source>Spt</source>
        <translation>Spt</translation>
    </message>
    <message>
        <source>Gon</source>
        <translation>Gon</translation>
    </message>
    <message>
        <source>Vua</source>
        <translation>Vua</translation>
    </message>
    <message>
        <source>Fcy</source>
        <translation>Fcy</translation>
    </message>
    <message>
        <source>Spm</source>
        <translation>Spm</translation>
    </message>
</context>
<context>
    <name>PresetsManager</name>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>La&amp;den</translation>
    </message>
    <message>
        <source>&amp;Store</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>Name des Presets:</translation>
    </message>
    <message>
        <source>Delete preset %1 &quot;%2&quot;?</source>
        <translation>Preset %1 „%2“ löschen?</translation>
    </message>
    <message>
        <source>Preset %1 loaded.</source>
        <translation>Preset %1 geladen.</translation>
    </message>
    <message>
        <source>Preset %1 stored.</source>
        <translation>Preset %1 gespeichert.</translation>
    </message>
    <message>
        <source>Preset %1 deleted.</source>
        <translation>Preset %1 gelöscht.</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 gibt es bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>View &amp; Input Signal</source>
        <translation>Ansicht &amp; Eingangssignal</translation>
    </message>
    <message>
        <source>Oscillator Effect</source>
        <translation>Oszillator-Effekt</translation>
    </message>
    <message>
        <source>VU Meter Effect</source>
        <translation>VU-Meter-Effekt</translation>
    </message>
    <message>
        <source>Envelope Effect</source>
        <translation>Hüllkurven-Effekt</translation>
    </message>
    <message>
        <source>Spectrum-bands Effect</source>
        <translation>Spektralband-Effekt</translation>
    </message>
    <message>
        <source>Goniometer Effect</source>
        <translation>Goniometer-Effekt</translation>
    </message>
    <message>
        <source>Analog VU Effect</source>
        <translation>Analog-VU-Effekt</translation>
    </message>
    <message>
        <source>Frequency tune Effect</source>
        <translation>Stimmgerät-Effekt</translation>
    </message>
    <message>
        <source>Spectral Effect</source>
        <translation>Spektral-Effekt</translation>
    </message>
    <message>
        <source>Unknown %1</source>
        <translation>Unbekannt %1</translation>
    </message>
</context>
<context>
    <name>RecordAction</name>
    <message>
        <source>Record USB Traffic...</source>
        <translation>USB-Verkehr aufzeichnen...</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufzeichnung läuft</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufzeichnen</translation>
    </message>
    <message>
        <source>Record USB Traffic (the file holds preset names and images; send it only to whom you trust)</source>
        <translation>USB-Verkehr aufzeichnen (die Datei enthält Preset-Namen und Bilder; senden Sie sie nur an jemanden, dem Sie vertrauen)</translation>
    </message>
    <message>
        <source>USB captures (*.pcap)</source>
        <translation>USB-Mitschnitte (*.pcap)</translation>
    </message>
</context>
<context>
    <name>ReplayModule</name>
    <message>
        <source>%1: record %2 comes more than a year after the transfer it follows: too late to replay in time</source>
        <translation>%1: Datensatz %2 kommt mehr als ein Jahr nach der Übertragung davor: zu spät, um ihn im Takt wiederzugeben</translation>
    </message>
    <message>
        <source>%1 holds no transfer of the program to replay</source>
        <translation>%1 enthält keine Übertragung des Programms, die wiedergegeben werden könnte</translation>
    </message>
</context>
<context>
    <name>ResourceMemory</name>
    <message>
        <source>Image TB</source>
        <translation>Bild OU</translation>
    </message>
    <message>
        <source>Image LR</source>
        <translation>Bild LR</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>ResourceOperations</name>
    <message>
        <source>Not read</source>
        <translation>Nicht gelesen</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>%1x%2 16bpp</source>
        <translation>%1x%2 16 bpp</translation>
    </message>
    <message>
        <source>This module has no resource memory that Meterdeck knows: images cannot be stored on it.</source>
        <translation>Dieses Modul hat keinen Ressourcenspeicher, den Meterdeck kennt: Es können keine Bilder darauf gespeichert werden.</translation>
    </message>
    <message>
        <source>The slot table did not arrive whole from the module: images cannot be changed until it is read again. Press Scan to connect again.</source>
        <translation>Die Slot-Tabelle ist nicht vollständig vom Modul angekommen: Bilder können erst geändert werden, wenn sie erneut gelesen wurde. Drücken Sie „Suchen“, um erneut zu verbinden.</translation>
    </message>
    <message>
        <source>Resource</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formatieren</translation>
    </message>
    <message>
        <source>No slotst available. Memory in not formatted!</source>
        <translation>Keine Slots verfügbar. Der Speicher ist nicht formatiert!</translation>
    </message>
    <message>
        <source>There is no slot %1: the slot table has slots 1 to %2.</source>
        <translation>Es gibt keinen Slot %1: Die Slot-Tabelle hat die Slots 1 bis %2.</translation>
    </message>
    <message>
        <source>The memory cannot hold a table of %1 entries.</source>
        <translation>Der Speicher kann keine Tabelle mit %1 Einträgen aufnehmen.</translation>
    </message>
    <message>
        <source>Slot %1 is in use: delete its image first.</source>
        <translation>Slot %1 ist belegt: Löschen Sie zuerst sein Bild.</translation>
    </message>
    <message>
        <source>Resource File</source>
        <translation>Ressourcendatei</translation>
    </message>
    <message>
        <source>Cannot read that file format</source>
        <translation>Dieses Dateiformat kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels and takes %3 bytes in the module, more than the %4 bytes left in the resource memory: it would take %5% of the memory.</source>
        <translation>Das Bild hat %1 x %2 Pixel und belegt im Modul %3 Bytes, mehr als die %4 Bytes, die im Ressourcenspeicher frei sind: Es würde %5% des Speichers belegen.</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels, larger than the screen (%3 x %4). It takes %5 bytes in the module, %6% of the resource memory, which has %7 bytes left.</source>
        <translation>Das Bild hat %1 x %2 Pixel und ist größer als der Bildschirm (%3 x %4). Es belegt im Modul %5 Bytes, %6% des Ressourcenspeichers, in dem %7 Bytes frei sind.</translation>
    </message>
    <message>
        <source>Slot %1 is empty.</source>
        <translation>Slot %1 ist leer.</translation>
    </message>
    <message>
        <source>Save falied with code %1</source>
        <translation>Speichern fehlgeschlagen mit Code %1</translation>
    </message>
    <message>
        <source>Slot %1 holds no picture that can be shown (%2).</source>
        <translation>Slot %1 enthält kein Bild, das sich anzeigen lässt (%2).</translation>
    </message>
    <message>
        <source>The entry of slot %1 is damaged: %2 x %3 pixels do not fit in its %4 bytes.</source>
        <translation>Der Eintrag von Slot %1 ist beschädigt: %2 x %3 Pixel passen nicht in seine %4 Bytes.</translation>
    </message>
    <message>
        <source>Resource read timeout</source>
        <translation>Zeitüberschreitung beim Lesen der Ressourcen</translation>
    </message>
    <message>
        <source>The resource memory is not formatted: it holds no slots.</source>
        <translation>Der Ressourcenspeicher ist nicht formatiert: Er hat keine Slots.</translation>
    </message>
</context>
<context>
    <name>ResourcesManager</name>
    <message>
        <source>Resources</source>
        <translation>Ressourcen</translation>
    </message>
    <message>
        <source>&amp;Format</source>
        <translation>&amp;Formatieren</translation>
    </message>
    <message>
        <source>Space usage:</source>
        <translation>Belegung:</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Memory is full! Save will fail.</source>
        <translation>Der Speicher ist voll! Das Speichern wird fehlschlagen.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formatieren</translation>
    </message>
    <message>
        <source>All stored data will be lost. Do you want to continue?</source>
        <translation>Alle gespeicherten Daten gehen verloren. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Open Resource File</source>
        <translation>Ressourcendatei öffnen</translation>
    </message>
    <message>
        <source>Images (*.png *.gif *.bmp *.jpg *.jpeg)</source>
        <translation>Bilder (*.png *.gif *.bmp *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Slots 127</source>
        <translation>Slots 127</translation>
    </message>
    <message>
        <source>No slotst available. Memory in not formatted!</source>
        <translation>Keine Slots verfügbar. Der Speicher ist nicht formatiert!</translation>
    </message>
    <message>
        <source>%1 B</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>&lt; 1 %</source>
        <translation>&lt; 1 %</translation>
    </message>
    <message>
        <source>%p %</source>
        <translation>%p %</translation>
    </message>
    <message>
        <source>the Orvane&apos;s resource memory</source>
        <translation>den Ressourcenspeicher des Orvane</translation>
    </message>
</context>
<context>
    <name>ScaledSpinBox</name>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
</context>
<context>
    <name>ScreenDock</name>
    <message>
        <source>Screen</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>&amp;Zoom:</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>Each pixel of the module&apos;s screen as one or as two by two pixels, never smoothed</source>
        <translation>Jedes Pixel des Modulbildschirms als ein Pixel oder als zwei mal zwei Pixel, nie geglättet</translation>
    </message>
    <message>
        <source>1x</source>
        <translation>1x</translation>
    </message>
    <message>
        <source>2x</source>
        <translation>2x</translation>
    </message>
    <message>
        <source>No frame yet</source>
        <translation>Noch kein Bild</translation>
    </message>
    <message>
        <source>No module is ready.</source>
        <translation>Kein Modul ist bereit.</translation>
    </message>
    <message>
        <source>Stale: no module is ready; the last frame that came whole is shown.</source>
        <translation>Veraltet: Kein Modul ist bereit; gezeigt wird das letzte vollständig angekommene Bild.</translation>
    </message>
    <message>
        <source>Waiting for the first frame...</source>
        <translation>Warten auf das erste Bild...</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Paused while an operation runs</source>
        <translation>Angehalten, solange ein Vorgang läuft</translation>
    </message>
    <message>
        <source>Stale: the last frame that came whole is shown.</source>
        <translation>Veraltet: Gezeigt wird das letzte vollständig angekommene Bild.</translation>
    </message>
    <message>
        <source>Waiting for you: frames follow when the operation goes on</source>
        <translation>Wartet auf Sie: Bilder folgen, wenn der Vorgang weitergeht</translation>
    </message>
</context>
<context>
    <name>SimState</name>
    <message>
        <source>This is not a saved state of the virtual module.</source>
        <translation>Dies ist kein gespeicherter Zustand des virtuellen Moduls.</translation>
    </message>
    <message>
        <source>The saved state has format %1; this program reads format %2.</source>
        <translation>Der gespeicherte Zustand hat das Format %1; dieses Programm liest das Format %2.</translation>
    </message>
    <message>
        <source>The saved state is of a module with flash 0x%1; this one has 0x%2.</source>
        <translation>Der gespeicherte Zustand stammt von einem Modul mit Flash 0x%1; dieses hat 0x%2.</translation>
    </message>
    <message>
        <source>resource flash</source>
        <translation>Ressourcen-Flash</translation>
    </message>
    <message>
        <source>EEPROM</source>
        <translation>EEPROM</translation>
    </message>
    <message>
        <source>The saved state goes on after its end.</source>
        <translation>Der gespeicherte Zustand geht über sein Ende hinaus.</translation>
    </message>
    <message>
        <source>The saved state holds %1 hosts; the module has %2.</source>
        <translation>Der gespeicherte Zustand enthält %1 Hosts; das Modul hat %2.</translation>
    </message>
    <message>
        <source>Host %1 of the saved state runs effect %2; the module&apos;s runs %3.</source>
        <translation>Host %1 des gespeicherten Zustands zeigt Effekt %2; der des Moduls zeigt %3.</translation>
    </message>
    <message>
        <source>The saved state holds values of %1 hosts; the module has %2.</source>
        <translation>Der gespeicherte Zustand enthält Werte von %1 Hosts; das Modul hat %2.</translation>
    </message>
    <message>
        <source>Host %1 of the saved state has %2 parameters; the module&apos;s has %3.</source>
        <translation>Host %1 des gespeicherten Zustands hat %2 Parameter; der des Moduls hat %3.</translation>
    </message>
    <message>
        <source>The saved state holds %1 for parameter %2:%3, which the module cannot take.</source>
        <translation>Der gespeicherte Zustand enthält %1 für Parameter %2:%3, was das Modul nicht annehmen kann.</translation>
    </message>
    <message>
        <source>The saved state holds %1 preset slots; the module has %2.</source>
        <translation>Der gespeicherte Zustand enthält %1 Preset-Slots; das Modul hat %2.</translation>
    </message>
    <message>
        <source>Preset slot %1 of the saved state is damaged.</source>
        <translation>Preset-Slot %1 des gespeicherten Zustands ist beschädigt.</translation>
    </message>
    <message>
        <source>The saved state is cut short.</source>
        <translation>Der gespeicherte Zustand ist abgeschnitten.</translation>
    </message>
    <message>
        <source>The %1 of the saved state is damaged.</source>
        <translation>%1 des gespeicherten Zustands ist beschädigt.</translation>
    </message>
    <message>
        <source>The %1 of the saved state holds %2 bytes; the module&apos;s holds %3.</source>
        <translation>%1 des gespeicherten Zustands enthält %2 Bytes; der des Moduls enthält %3.</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird aufgebaut...</translation>
    </message>
    <message>
        <source>No module found: plug in the Orvane and press Scan</source>
        <translation>Kein Modul gefunden: Stecken Sie das Orvane ein und drücken Sie „Suchen“</translation>
    </message>
    <message>
        <source>Connected: %1, firmware %2</source>
        <translation>Verbunden: %1, Firmware %2</translation>
    </message>
    <message>
        <source>Editing: %1</source>
        <translation>Bearbeitung: %1</translation>
    </message>
    <message>
        <source>Module in its update loader: Device &gt; Update Firmware...</source>
        <translation>Modul im Update-Lader: Gerät &gt; Firmware aktualisieren...</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Updating firmware...</source>
        <translation>Firmware wird aktualisiert...</translation>
    </message>
    <message>
        <source>Working...</source>
        <translation>Arbeitet...</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>Wartet auf Sie</translation>
    </message>
</context>
<context>
    <name>Translations</name>
    <message>
        <source>Show the window in the language CODE (for example de, or en for English) instead of the system&apos;s.</source>
        <translation>Das Fenster in der Sprache CODE zeigen (zum Beispiel de, oder en für Englisch) statt in der des Systems.</translation>
    </message>
</context>
<context>
    <name>UsbCaptureReader</name>
    <message>
        <source>%1 is not a USB capture: %2</source>
        <translation>%1 ist kein USB-Mitschnitt: %2</translation>
    </message>
    <message>
        <source>%1 is not a capture of Linux USB traffic (link type %2)</source>
        <translation>%1 ist kein Mitschnitt von Linux-USB-Verkehr (Verbindungstyp %2)</translation>
    </message>
    <message>
        <source>%1 is cut short or damaged at record %2: %3</source>
        <translation>%1 ist bei Datensatz %2 abgeschnitten oder beschädigt: %3</translation>
    </message>
    <message>
        <source>%1: record %2 does not hold what its header says</source>
        <translation>%1: Datensatz %2 enthält nicht, was sein Kopf angibt</translation>
    </message>
    <message>
        <source>%1: record %2 holds a time out of range</source>
        <translation>%1: Datensatz %2 enthält eine Zeit außerhalb des Bereichs</translation>
    </message>
</context>
<context>
    <name>UsbDock</name>
    <message>
        <source>USB Devices</source>
        <translation>USB-Geräte</translation>
    </message>
    <message>
        <source>&amp;Scan</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>If you change functions on the Orvane, it will not be reflected in Meterdeck. Use this button to load the parameters for the current on-screen function.</source>
        <translation>Wenn Sie am Orvane die Funktion wechseln, zeigt Meterdeck das nicht an. Mit dieser Schaltfläche laden Sie die Parameter der aktuell angezeigten Funktion.</translation>
    </message>
    <message>
        <source>&amp;Load Current Fnctn</source>
        <translation>Aktuelle F&amp;unktion laden</translation>
    </message>
    <message>
        <source>Save &amp;To Device</source>
        <translation>Im Gerät spei&amp;chern</translation>
    </message>
    <message>
        <source>Configurations:</source>
        <translation>Konfigurationen:</translation>
    </message>
    <message>
        <source>Update firmware</source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <source>Resources update...</source>
        <translation>Ressourcen werden aktualisiert...</translation>
    </message>
</context>
<context>
    <name>demo</name>
    <message>
        <source>Meterdeck on a virtual Orvane.</source>
        <translation>Meterdeck auf einem virtuellen Orvane.</translation>
    </message>
    <message>
        <source>Print every console line.</source>
        <translation>Jede Zeile des Protokolls ausgeben.</translation>
    </message>
    <message>
        <source>End after SECONDS.</source>
        <translation>Nach SECONDS Sekunden beenden.</translation>
    </message>
    <message>
        <source>Save a PNG picture of the window to FILE on quitting.</source>
        <translation>Beim Beenden ein PNG-Bild des Fensters in FILE speichern.</translation>
    </message>
    <message>
        <source>Switch the module&apos;s view every SECONDS.</source>
        <translation>Die Ansicht des Moduls alle SECONDS Sekunden wechseln.</translation>
    </message>
    <message>
        <source>Unplug the module every SECONDS, and plug it in again SECONDS later.</source>
        <translation>Das Modul alle SECONDS Sekunden abziehen und SECONDS Sekunden später wieder einstecken.</translation>
    </message>
    <message>
        <source>Open the Screen dock (View &gt; Screen).</source>
        <translation>Das Bildschirmfenster öffnen (Ansicht &gt; Bildschirm).</translation>
    </message>
    <message>
        <source>Change the editor&apos;s first colour after SECONDS, as its sliders would.</source>
        <translation>Die erste Farbe des Editors nach SECONDS Sekunden ändern, wie es seine Schieberegler täten.</translation>
    </message>
    <message>
        <source>Record the USB traffic to FILE.</source>
        <translation>Den USB-Verkehr in FILE aufzeichnen.</translation>
    </message>
    <message>
        <source>%1; see --help.</source>
        <translation>%1; siehe --help.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Record the USB traffic to FILE, for a bug report.</source>
        <translation>Den USB-Verkehr in FILE aufzeichnen, für einen Fehlerbericht.</translation>
    </message>
    <message>
        <source>Sets up the Orvane USB display module.</source>
        <translation>Richtet das USB-Anzeigemodul Orvane ein.</translation>
    </message>
</context>
</TS>
