<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ACEditV</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Turn the output on and off</source>
        <translation>Den Ausgang ein- und ausschalten</translation>
    </message>
    <message>
        <source>Turn %1 on and off</source>
        <translation>%1 ein- und ausschalten</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Controller Type</source>
        <translation>Reglertyp</translation>
    </message>
    <message>
        <source>Measured value</source>
        <translation>Messwert</translation>
    </message>
    <message>
        <source>Select measured value</source>
        <translation>Messwert auswählen</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang auswählen</translation>
    </message>
    <message>
        <source>Thresholds</source>
        <translation>Schwellenwerte</translation>
    </message>
    <message>
        <source>Lower threshold</source>
        <translation>Unterer Schwellenwert</translation>
    </message>
    <message>
        <source>Upper threshold</source>
        <translation>Oberer Schwellenwert</translation>
    </message>
    <message>
        <source>ON when the value is below %1</source>
        <translation>EIN, wenn der Wert unter %1 liegt</translation>
    </message>
    <message>
        <source>OFF when the value is above %1</source>
        <translation>AUS, wenn der Wert über %1 liegt</translation>
    </message>
    <message>
        <source>ON when the value is above %1</source>
        <translation>EIN, wenn der Wert über %1 liegt</translation>
    </message>
    <message>
        <source>OFF when the value is below %1</source>
        <translation>AUS, wenn der Wert unter %1 liegt</translation>
    </message>
    <message>
        <source>Sensor filtering</source>
        <translation>Sensorfilterung</translation>
    </message>
    <message>
        <source>Stable time</source>
        <translation>Stabilzeit</translation>
    </message>
    <message>
        <source>The sensor condition must stay true before ACS acts. 0 disables this wait.</source>
        <translation>Die Sensorbedingung muss so lange erfüllt sein, bevor der Regler schaltet. 0 schaltet das Warten ab.</translation>
    </message>
    <message>
        <source>Fail-safe</source>
        <translation>Ausfallsicherung</translation>
    </message>
    <message>
        <source>On sensor error</source>
        <translation>Bei Sensorfehler</translation>
    </message>
    <message>
        <source>When the sensor has no valid reading for 30 seconds, or the stable time if longer.</source>
        <translation>Wenn der Sensor 30 Sekunden lang keinen gültigen Wert liefert, oder die Stabilzeit lang, wenn sie länger ist.</translation>
    </message>
    <message>
        <source>Maximum ON time</source>
        <translation>Maximale Einschaltdauer</translation>
    </message>
    <message>
        <source>If the output stays on longer, the controller turns it off. It turns it on again only after the value has come back between the thresholds.</source>
        <translation>Bleibt der Ausgang länger an, schaltet der Regler ihn aus. Erst wenn der Wert wieder zwischen den Schwellen liegt, schaltet er ihn wieder ein.</translation>
    </message>
    <message>
        <source>Controller Name</source>
        <translation>Reglername</translation>
    </message>
    <message>
        <source>Turn the output off (recommended)</source>
        <translation>Ausgang ausschalten (empfohlen)</translation>
    </message>
    <message>
        <source>Turn the output on</source>
        <translation>Ausgang einschalten</translation>
    </message>
    <message>
        <source>Leave the output as it is</source>
        <translation>Ausgang unverändert lassen</translation>
    </message>
    <message>
        <source>Controller name cannot be empty</source>
        <translation>Der Reglername darf nicht leer sein</translation>
    </message>
    <message>
        <source>Sensor not selected</source>
        <translation>Kein Sensor ausgewählt</translation>
    </message>
    <message>
        <source>Enter the lower threshold</source>
        <translation>Untere Schwelle eingeben</translation>
    </message>
    <message>
        <source>Enter the upper threshold</source>
        <translation>Obere Schwelle eingeben</translation>
    </message>
    <message>
        <source>The lower threshold must be less than the upper threshold</source>
        <translation>Die untere Schwelle muss kleiner als die obere sein</translation>
    </message>
    <message>
        <source>Stable time cannot be negative</source>
        <translation>Die Stabilzeit darf nicht negativ sein</translation>
    </message>
</context>
<context>
    <name>AC_t</name>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>Zweipunkt</translation>
    </message>
</context>
<context>
    <name>ACsV</name>
    <message>
        <source>Advanced controllers</source>
        <translation>Erweiterte Regler</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the controllers saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>Die auf diesem Gerät gespeicherten Regler konnten nicht gelesen werden. Ein neuer könnte einen davon ersetzen, daher wartet das Hinzufügen, bis sie gelesen sind.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>ON below %1 / OFF above %2</source>
        <translation>EIN unter %1 / AUS über %2</translation>
    </message>
    <message>
        <source>ON above %1 / OFF below %2</source>
        <translation>EIN über %1 / AUS unter %2</translation>
    </message>
    <message>
        <source>Lower: %1</source>
        <translation>Unten: %1</translation>
    </message>
    <message>
        <source>Upper: %1</source>
        <translation>Oben: %1</translation>
    </message>
    <message>
        <source>Stable: %1</source>
        <translation>Stabil: %1</translation>
    </message>
    <message>
        <source>Sensor error: %1</source>
        <translation>Sensorfehler: %1</translation>
    </message>
    <message>
        <source>Max ON: %1</source>
        <translation>Max. EIN: %1</translation>
    </message>
    <message>
        <source>Current Value: %1</source>
        <translation>Aktueller Wert: %1</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>All %1 controller places are in use. Delete a controller to add another.</source>
        <translation>Alle %1 Reglerplätze sind belegt. Löschen Sie einen Regler, um einen weiteren hinzuzufügen.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this controller?</source>
        <translation>Möchten Sie diesen Regler wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>AccountDangerZone</name>
    <message>
        <source>Danger zone</source>
        <translation>Gefahrenbereich</translation>
    </message>
    <message>
        <source>Account deletion options</source>
        <translation>Optionen zum Löschen des Kontos</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Konto löschen</translation>
    </message>
</context>
<context>
    <name>AccountDeletion</name>
    <message>
        <source>Your account has been successfully deleted</source>
        <translation>Ihr Konto wurde erfolgreich gelöscht</translation>
    </message>
</context>
<context>
    <name>AccountSettingsV</name>
    <message>
        <source>Account management</source>
        <translation>Kontoverwaltung</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>Konto konnte nicht gelöscht werden. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>AccountSetupStatusLine</name>
    <message>
        <source>Checking account access…</source>
        <translation>Kontozugriff wird geprüft…</translation>
    </message>
    <message>
        <source>Upgrading cloud access…</source>
        <translation>Cloud-Zugang wird aktualisiert…</translation>
    </message>
    <message>
        <source>Couldn’t verify account access. Retrying…</source>
        <translation>Kontozugriff konnte nicht geprüft werden. Neuer Versuch…</translation>
    </message>
    <message>
        <source>Added to your account</source>
        <translation>Zu deinem Konto hinzugefügt</translation>
    </message>
    <message>
        <source>Shared with you</source>
        <translation>Mit dir geteilt</translation>
    </message>
    <message>
        <source>Not added to your account</source>
        <translation>Nicht zu deinem Konto hinzugefügt</translation>
    </message>
    <message>
        <source>This device belongs to another account. Ask its owner to share access.</source>
        <translation>Dieses Gerät gehört zu einem anderen Konto. Bitte den Besitzer, den Zugriff mit dir zu teilen.</translation>
    </message>
    <message>
        <source>The device owner needs to complete the cloud upgrade.</source>
        <translation>Der Besitzer des Geräts muss die Cloud-Aktualisierung abschließen.</translation>
    </message>
    <message>
        <source>This device needs help from support.</source>
        <translation>Dieses Gerät braucht Hilfe vom Support.</translation>
    </message>
    <message>
        <source>Connect to the device locally to verify account access.</source>
        <translation>Verbinde dich lokal mit dem Gerät, um den Kontozugriff zu prüfen.</translation>
    </message>
    <message>
        <source>Unlock the device to verify account access.</source>
        <translation>Entsperre das Gerät, um den Kontozugriff zu prüfen.</translation>
    </message>
    <message>
        <source>Couldn’t verify account access. Check your internet connection.</source>
        <translation>Kontozugriff konnte nicht geprüft werden. Prüfe deine Internetverbindung.</translation>
    </message>
    <message>
        <source>Account setup pending</source>
        <translation>Kontoeinrichtung ausstehend</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>Zu meinem Konto hinzufügen</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>AcsTexts</name>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>New controller</source>
        <translation>Neuer Regler</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
</context>
<context>
    <name>AlertRuleCard</name>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Manage locally</source>
        <translation>Lokal verwalten</translation>
    </message>
    <message>
        <source>Owner only</source>
        <translation>Nur Eigentümer</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>Cloud</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>SIM</translation>
    </message>
</context>
<context>
    <name>AlertRuleEditorSheet</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card.</source>
        <translation>Die hier aufgeführten Nummern können das Gerät per SMS steuern und die Warnungen erhalten, die es von seiner SIM-Karte sendet.</translation>
    </message>
    <message>
        <source>Call duration (seconds)</source>
        <translation>Anrufdauer (Sekunden)</translation>
    </message>
    <message>
        <source>0 = keep connected</source>
        <translation>0 = verbunden bleiben</translation>
    </message>
    <message>
        <source>Select at least one SIM user for direct channels.</source>
        <translation>Wählen Sie für direkte Kanäle mindestens einen SIM-Benutzer aus.</translation>
    </message>
    <message>
        <source>Call duration must be between 0 and 65535 seconds.</source>
        <translation>Die Anrufdauer muss zwischen 0 und 65535 Sekunden liegen.</translation>
    </message>
</context>
<context>
    <name>AppDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>AppLocalizations</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>Bang-Bang</translation>
    </message>
    <message>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <source> when the value is above %1</source>
        <translation> when the value is above %1</translation>
    </message>
    <message>
        <source> when the value is below %1</source>
        <translation> when the value is below %1</translation>
    </message>
</context>
<context>
    <name>AppLockSettingsSection</name>
    <message>
        <source>App lock</source>
        <translation>App-Sperre</translation>
    </message>
    <message>
        <source>App lock is available on Android and iOS devices.</source>
        <translation>Die App-Sperre ist auf Android- und iOS-Geräten verfügbar.</translation>
    </message>
</context>
<context>
    <name>AppNoticeCard</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>AppUpdateSurfaces</name>
    <message>
        <source>A newer IVRA is available</source>
        <translation>Eine neuere IVRA-Version ist verfügbar</translation>
    </message>
    <message>
        <source>Update for the latest reliability and security improvements.</source>
        <translation>Aktualisieren Sie für die neuesten Verbesserungen bei Zuverlässigkeit und Sicherheit.</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>This update becomes required after %1.</source>
        <translation>Dieses Update wird nach dem %1 verpflichtend.</translation>
    </message>
    <message>
        <source>Important update available</source>
        <translation>Wichtiges Update verfügbar</translation>
    </message>
    <message>
        <source>Please update IVRA soon. You can continue for now.</source>
        <translation>Bitte aktualisieren Sie IVRA bald. Vorerst können Sie weitermachen.</translation>
    </message>
    <message>
        <source>Continue for now</source>
        <translation>Vorerst fortfahren</translation>
    </message>
    <message>
        <source>IVRA must be updated</source>
        <translation>IVRA muss aktualisiert werden</translation>
    </message>
    <message>
        <source>This version can no longer be used safely. Install the latest release to continue.</source>
        <translation>Diese Version kann nicht mehr sicher verwendet werden. Installieren Sie die neueste Version, um fortzufahren.</translation>
    </message>
    <message>
        <source>Installed %1 · Latest %2</source>
        <translation>Installiert %1 · Neueste %2</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
</context>
<context>
    <name>AutoCont_t</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>Wasserstand</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchtigkeit</translation>
    </message>
</context>
<context>
    <name>AutomaticControlM</name>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
</context>
<context>
    <name>BackendService</name>
    <message>
        <source>SMS sign-in is not set up on this installation. Please contact support.</source>
        <translation>Die Anmeldung per SMS ist in dieser Installation nicht eingerichtet. Bitte wenden Sie sich an den Support.</translation>
    </message>
</context>
<context>
    <name>CloudHttpInterceptor</name>
    <message>
        <source>Cloud services are not available in demo or offline mode.</source>
        <translation>Cloud-Dienste sind im Demo- oder Offline-Modus nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>CloudSettingsV</name>
    <message>
        <source>Internet connection</source>
        <translation>Internetverbindung</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Danger zone</source>
        <translation>Gefahrenbereich</translation>
    </message>
    <message>
        <source>Delete remote access</source>
        <translation>Fernzugriff löschen</translation>
    </message>
    <message>
        <source>Internet connection is enabled</source>
        <translation>Internetverbindung ist aktiviert</translation>
    </message>
    <message>
        <source>Device will be restricted to your local network and cannot be accessed via internet</source>
        <translation>Das Gerät ist auf Ihr lokales Netzwerk beschränkt und kann nicht über das Internet erreicht werden</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Add device to your account?</source>
        <translation>Gerät zu Ihrem Konto hinzufügen?</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>Zu meinem Konto hinzufügen</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>This device has not been added to an account yet. Would you like to add it to your account for remote control and cloud features?</source>
        <translation>Dieses Gerät wurde noch keinem Konto hinzugefügt. Möchten Sie es für Fernsteuerung und Cloud-Funktionen zu Ihrem Konto hinzufügen?</translation>
    </message>
</context>
<context>
    <name>CodeListReply</name>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>Lokale Verbindung erforderlich</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
</context>
<context>
    <name>CodePickDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
</context>
<context>
    <name>CommunicationService</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
    <message>
        <source>Request timed out.</source>
        <translation>Zeitüberschreitung der Anfrage.</translation>
    </message>
    <message>
        <source>Device not available in this account</source>
        <translation>Gerät in diesem Konto nicht verfügbar</translation>
    </message>
    <message>
        <source>Remote access refreshed</source>
        <translation>Fernzugriff aktualisiert</translation>
    </message>
    <message>
        <source>Couldn&apos;t verify device access</source>
        <translation>Gerätezugriff konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>You are signed in with %1. This account does not have remote access to this device. Connect to the device locally to continue using it. Contact support if you need help linking the device to your account.</source>
        <translation>Sie sind mit %1 angemeldet. Dieses Konto hat keinen Fernzugriff auf dieses Gerät. Verbinden Sie sich lokal mit dem Gerät, um es weiter zu verwenden. Wenden Sie sich an den Support, wenn Sie Hilfe beim Verknüpfen des Geräts mit Ihrem Konto benötigen.</translation>
    </message>
    <message>
        <source>This account does not have remote access to this device. Connect to the device locally to continue using it. Contact support if you need help linking the device to your account.</source>
        <translation>Dieses Konto hat keinen Fernzugriff auf dieses Gerät. Verbinden Sie sich lokal mit dem Gerät, um es weiter zu verwenden. Wenden Sie sich an den Support, wenn Sie Hilfe beim Verknüpfen des Geräts mit Ihrem Konto benötigen.</translation>
    </message>
    <message>
        <source>Your account has access to this device, but the connection needed to be refreshed. Please try the command again.</source>
        <translation>Ihr Konto hat Zugriff auf dieses Gerät, aber die Verbindung musste erneuert werden. Bitte versuchen Sie den Befehl erneut.</translation>
    </message>
    <message>
        <source>We couldn&apos;t check this device&apos;s account access. Check your internet connection and try again.</source>
        <translation>Der Kontozugriff dieses Geräts konnte nicht geprüft werden. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
</context>
<context>
    <name>CountryPicker</name>
    <message>
        <source>Select your country</source>
        <translation>Land auswählen</translation>
    </message>
</context>
<context>
    <name>DeleteAccountDialog</name>
    <message>
        <source>Account deletion now needs confirmation. Please update the app and try again.</source>
        <translation>Das Löschen des Kontos erfordert jetzt eine Bestätigung. Bitte aktualisieren Sie die App und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>Falsches Passwort.</translation>
    </message>
    <message>
        <source>Too many password attempts. Please try again in 15 minutes.</source>
        <translation>Zu viele Passwortversuche. Bitte versuchen Sie es in 15 Minuten erneut.</translation>
    </message>
    <message>
        <source>Incorrect or expired code. Request a new code if needed.</source>
        <translation>Falscher oder abgelaufener Code. Fordern Sie bei Bedarf einen neuen Code an.</translation>
    </message>
    <message>
        <source>Too many attempts. Request a new code.</source>
        <translation>Zu viele Versuche. Fordern Sie einen neuen Code an.</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>Konto konnte nicht gelöscht werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>A code was sent recently. Please wait a few minutes before requesting another.</source>
        <translation>Vor Kurzem wurde ein Code gesendet. Bitte warten Sie einige Minuten, bevor Sie einen weiteren anfordern.</translation>
    </message>
    <message>
        <source>Could not send the code. Please try again.</source>
        <translation>Der Code konnte nicht gesendet werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Deleting your account will immediately:

• Remove remote access to every device linked to this account
• Delete all stored telemetry; it cannot be restored

If you sign in again within 30 days, your account will be recovered, but device access will not. You must be physically near each device and add it again. After 30 days, the account is permanently deleted.</source>
        <translation>Das Löschen Ihres Kontos wird sofort:

• den Fernzugriff auf jedes mit diesem Konto verknüpfte Gerät entfernen
• alle gespeicherten Telemetriedaten löschen; sie können nicht wiederhergestellt werden

Wenn Sie sich innerhalb von 30 Tagen erneut anmelden, wird Ihr Konto wiederhergestellt, der Gerätezugriff jedoch nicht. Sie müssen sich in der Nähe jedes Geräts befinden und es erneut hinzufügen. Nach 30 Tagen wird das Konto endgültig gelöscht.</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <source>To confirm deletion, we will text a code to your account&apos;s phone number:</source>
        <translation>Zur Bestätigung des Löschens senden wir einen Code per SMS an die Telefonnummer Ihres Kontos:</translation>
    </message>
    <message>
        <source>To confirm deletion, enter your account password:</source>
        <translation>Geben Sie zur Bestätigung des Löschens das Passwort Ihres Kontos ein:</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>Code senden</translation>
    </message>
    <message>
        <source>Code sent. It is valid for 2 minutes.</source>
        <translation>Code gesendet. Er ist 2 Minuten gültig.</translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation>6-stelliger Code</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Send a new code</source>
        <translation>Neuen Code senden</translation>
    </message>
</context>
<context>
    <name>DemoModeService</name>
    <message>
        <source>Demo Mode - Changes cannot be saved</source>
        <translation>Demomodus – Änderungen können nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Offline Mode - Remote features disabled</source>
        <translation>Offlinemodus – Fernfunktionen deaktiviert</translation>
    </message>
</context>
<context>
    <name>DeviceCard</name>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Timed Command</source>
        <translation>Zeitgesteuerter Befehl</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>Ausgangseinstellungen</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>Nicht umgesetzt</translation>
    </message>
</context>
<context>
    <name>DeviceInvitesCard</name>
    <message>
        <source>Device invites waiting: %1</source>
        <translation>Wartende Geräteeinladungen: %1</translation>
    </message>
    <message>
        <source>Accept or decline</source>
        <translation>Annehmen oder ablehnen</translation>
    </message>
</context>
<context>
    <name>DeviceInvitesV</name>
    <message>
        <source>Device invites</source>
        <translation>Geräteeinladungen</translation>
    </message>
    <message>
        <source>No invites waiting.</source>
        <translation>Keine Einladungen ausstehend.</translation>
    </message>
    <message>
        <source>Become the owner of %1? Its balance comes with it, and the current owner loses access.</source>
        <translation>Eigentümer von %1 werden? Das Guthaben geht mit über, und der bisherige Eigentümer verliert den Zugriff.</translation>
    </message>
    <message>
        <source>Decline the invite to %1?</source>
        <translation>Einladung zu %1 ablehnen?</translation>
    </message>
    <message>
        <source>Device added. It appears in your device list in a moment.</source>
        <translation>Gerät hinzugefügt. Es erscheint gleich in Ihrer Geräteliste.</translation>
    </message>
    <message>
        <source>The invite could not be accepted.</source>
        <translation>Die Einladung konnte nicht angenommen werden.</translation>
    </message>
    <message>
        <source>This invite has expired or was withdrawn.</source>
        <translation>Diese Einladung ist abgelaufen oder wurde zurückgezogen.</translation>
    </message>
</context>
<context>
    <name>DeviceLinkStatus</name>
    <message>
        <source>Connectivity</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>Lokale Verbindung</translation>
    </message>
</context>
<context>
    <name>DeviceSettingsV</name>
    <message>
        <source>Module settings</source>
        <translation>Moduleinstellungen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Error fetching data</source>
        <translation>Fehler beim Abrufen der Daten</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Use a shorter name (32 UTF-8 bytes maximum).</source>
        <translation>Verwenden Sie einen kürzeren Namen (höchstens 32 UTF-8-Bytes).</translation>
    </message>
    <message>
        <source>With this device name, this firmware would stop reporting «%1». Use a shorter device name, or shorten «%1» first.</source>
        <translation>Mit diesem Gerätenamen würde diese Firmware «%1» nicht mehr melden. Verwenden Sie einen kürzeren Gerätenamen oder kürzen Sie zuerst «%1».</translation>
    </message>
    <message>
        <source>Enter 0 or more</source>
        <translation>0 oder mehr eingeben</translation>
    </message>
    <message>
        <source>Threshold minus hysteresis must be above 0 cm, or the output never turns off.</source>
        <translation>Schwelle minus Hysterese muss über 0 cm liegen, sonst schaltet der Ausgang nie ab.</translation>
    </message>
    <message>
        <source>Fills the tank: on while the water is more than %1 cm from the sensor, off once it is closer than %2 cm.</source>
        <translation>Füllt den Tank: an, solange das Wasser mehr als %1 cm vom Sensor entfernt ist, aus, sobald es näher als %2 cm ist.</translation>
    </message>
    <message>
        <source>Module name</source>
        <translation>Modulname</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Used to identify this module in the app.</source>
        <translation>Dient zur Erkennung dieses Moduls in der App.</translation>
    </message>
    <message>
        <source>Not specified</source>
        <translation>Nicht angegeben</translation>
    </message>
    <message>
        <source>Other (%1)</source>
        <translation>Andere (%1)</translation>
    </message>
    <message>
        <source>Cubic</source>
        <translation>Quaderförmig</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>Stehender Zylinder</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>Liegender Zylinder</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>Behälterform</translation>
    </message>
    <message>
        <source>Please select reservoir type</source>
        <translation>Bitte wählen Sie die Behälterform</translation>
    </message>
    <message>
        <source>Enter a whole number</source>
        <translation>Eine ganze Zahl eingeben</translation>
    </message>
    <message>
        <source>Distance when full (cm)</source>
        <translation>Abstand bei vollem Tank (cm)</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>Der Abstand bei vollem Behälter muss kleiner sein als der Abstand bei leerem Behälter.</translation>
    </message>
    <message>
        <source>Distance when empty (cm)</source>
        <translation>Abstand bei leerem Tank (cm)</translation>
    </message>
    <message>
        <source>Measure both from the sensor to the water surface.</source>
        <translation>Beide vom Sensor bis zur Wasseroberfläche messen.</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>Behältervolumen (Liter)</translation>
    </message>
    <message>
        <source>Tank</source>
        <translation>Tank</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>Automatische Steuerung</translation>
    </message>
    <message>
        <source>Control by</source>
        <translation>Steuern nach</translation>
    </message>
    <message>
        <source>Threshold (%1)</source>
        <translation>Schwelle (%1)</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>Geben Sie eine Zahl ein</translation>
    </message>
    <message>
        <source>Hysteresis (%1)</source>
        <translation>Hysterese (%1)</translation>
    </message>
    <message>
        <source>On delay (seconds)</source>
        <translation>Einschaltverzögerung (Sekunden)</translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation>Einstellungen konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>On above %1, off below %2.</source>
        <translation>An über %1, aus unter %2.</translation>
    </message>
</context>
<context>
    <name>DeviceTime</name>
    <message>
        <source>Set device time using phone time?</source>
        <translation>Gerätezeit mit der Zeit dieses Computers stellen?</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>Gerätezeit gestellt</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>Zeit konnte nicht gestellt werden</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceShell</name>
    <message>
        <source>Last seen just now</source>
        <translation>Zuletzt gesehen: gerade eben</translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n min ago</source>
        <translation>
            <numerusform>Zuletzt gesehen vor %n Min.</numerusform>
            <numerusform>Zuletzt gesehen vor %n Min.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n h ago</source>
        <translation>
            <numerusform>Zuletzt gesehen vor %n Std.</numerusform>
            <numerusform>Zuletzt gesehen vor %n Std.</numerusform>
        </translation>
    </message>
    <message>
        <source>Last seen 1 day ago</source>
        <translation>Zuletzt gesehen vor 1 Tag</translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n days ago</source>
        <translation>
            <numerusform>Zuletzt gesehen vor %n Tag</numerusform>
            <numerusform>Zuletzt gesehen vor %n Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>IVRA</source>
        <translation>IVRA</translation>
    </message>
    <message>
        <source>All off</source>
        <translation>Alle aus</translation>
    </message>
    <message numerus="yes">
        <source>%n on</source>
        <translation>
            <numerusform>%n an</numerusform>
            <numerusform>%n an</numerusform>
        </translation>
    </message>
    <message>
        <source>1 new device found</source>
        <translation>1 neues Gerät gefunden</translation>
    </message>
    <message numerus="yes">
        <source>%n new devices found</source>
        <translation>
            <numerusform>%n neues Gerät gefunden</numerusform>
            <numerusform>%n neue Geräte gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>No modules in this location</source>
        <translation>Keine Module an diesem Ort</translation>
    </message>
    <message>
        <source>Change location</source>
        <translation>Ort wechseln</translation>
    </message>
    <message>
        <source>Manage devices</source>
        <translation>Geräte verwalten</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceSwitchTile</name>
    <message>
        <source>Classic home</source>
        <translation>Klassische Startseite</translation>
    </message>
    <message>
        <source>Show the list of all devices instead of opening on a device.</source>
        <translation>Die Liste aller Geräte zeigen, statt auf einem Gerät zu öffnen.</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceV</name>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>Noch keine</translation>
    </message>
    <message>
        <source>1 schedule</source>
        <translation>1 Zeitplan</translation>
    </message>
    <message numerus="yes">
        <source>%n schedules</source>
        <translation>
            <numerusform>%n Zeitplan</numerusform>
            <numerusform>%n Zeitpläne</numerusform>
        </translation>
    </message>
    <message>
        <source>1 rule</source>
        <translation>1 Regel</translation>
    </message>
    <message numerus="yes">
        <source>%n rules</source>
        <translation>
            <numerusform>%n Regel</numerusform>
            <numerusform>%n Regeln</numerusform>
        </translation>
    </message>
    <message>
        <source>1 scene</source>
        <translation>1 Szene</translation>
    </message>
    <message numerus="yes">
        <source>%n scenes</source>
        <translation>
            <numerusform>%n Szene</numerusform>
            <numerusform>%n Szenen</numerusform>
        </translation>
    </message>
    <message>
        <source>1 controller</source>
        <translation>1 Regler</translation>
    </message>
    <message numerus="yes">
        <source>%n controllers</source>
        <translation>
            <numerusform>%n Regler</numerusform>
            <numerusform>%n Regler</numerusform>
        </translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Zeitpläne</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>Wenn-Dann</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>Erweiterte Regler</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Device events</source>
        <translation>Geräteereignisse</translation>
    </message>
</context>
<context>
    <name>DevicesV</name>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>%1m</source>
        <translation>%1m</translation>
    </message>
    <message>
        <source>%1h</source>
        <translation>%1h</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1T</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Ausgeblendet</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Add by IP</source>
        <translation>Per IP hinzufügen</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Change IP</source>
        <translation>IP ändern</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>Entfernen?</translation>
    </message>
    <message>
        <source>This feature is temporarily unavailable</source>
        <translation>Diese Funktion ist vorübergehend nicht verfügbar</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as 192.168.1.50</source>
        <translation>Geben Sie eine IPv4-Adresse wie 192.168.1.50 ein</translation>
    </message>
    <message>
        <source>Auto-scan ON</source>
        <translation>Automatische Suche EIN</translation>
    </message>
    <message>
        <source>Auto-scan OFF</source>
        <translation>Automatische Suche AUS</translation>
    </message>
    <message>
        <source>Recently started</source>
        <translation>Zuletzt gestartet</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Scan now</source>
        <translation>Jetzt suchen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>My IP: </source>
        <translation>Meine IP: </translation>
    </message>
    <message>
        <source>Auto-scan disabled. Add devices manually by IP.</source>
        <translation>Automatische Suche aus. Geräte manuell per IP hinzufügen.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>My devices</source>
        <translation>Meine Geräte</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Sort devices</source>
        <translation>Geräte sortieren</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>Telefon und Gerät sind mit demselben WLAN verbunden.</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>Keine Geräte gefunden.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>No hidden devices.</source>
        <translation>Keine ausgeblendeten Geräte.</translation>
    </message>
    <message>
        <source>No new devices found yet.</source>
        <translation>Noch keine neuen Geräte gefunden.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>DrawerV</name>
    <message>
        <source>IVRA</source>
        <translation>IVRA</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>App-Version</translation>
    </message>
    <message>
        <source>Sign out from this account?</source>
        <translation>Von diesem Konto abmelden?</translation>
    </message>
    <message>
        <source>Signed out, but the device data of the account could not be removed from this computer.</source>
        <translation>Abgemeldet, aber die Gerätedaten des Kontos konnten nicht von diesem Computer entfernt werden.</translation>
    </message>
</context>
<context>
    <name>DurationSheet</name>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>Null</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>EditCardDialog</name>
    <message>
        <source>Custom Name</source>
        <translation>Eigener Name</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>Namen eingeben</translation>
    </message>
    <message>
        <source>Select Icon</source>
        <translation>Symbol auswählen</translation>
    </message>
    <message>
        <source>Edit Card</source>
        <translation>Karte bearbeiten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>EventTexts</name>
    <message>
        <source>Local connection</source>
        <translation>Lokale Verbindung</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>Fernverbindung</translation>
    </message>
    <message>
        <source>Android app</source>
        <translation>Android-App</translation>
    </message>
    <message>
        <source>iOS app</source>
        <translation>iOS-App</translation>
    </message>
    <message>
        <source>Windows app</source>
        <translation>Windows-App</translation>
    </message>
    <message>
        <source>Web app</source>
        <translation>Web-App</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Local web interface</source>
        <translation>Lokale Weboberfläche</translation>
    </message>
    <message>
        <source>RF remote</source>
        <translation>RF-Fernbedienung</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Physical input</source>
        <translation>Physischer Eingang</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>Automatische Steuerung</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Input %1 became %2</source>
        <translation>Eingang %1 wurde %2</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>inaktiv</translation>
    </message>
    <message>
        <source>Device booted</source>
        <translation>Gerät gestartet</translation>
    </message>
    <message>
        <source>Device rebooted</source>
        <translation>Gerät neu gestartet</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>Gerät online</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>Gerät offline</translation>
    </message>
    <message>
        <source>Schedule %1 executed</source>
        <translation>Zeitplan %1 ausgeführt</translation>
    </message>
    <message>
        <source>Schedule %1 resumed after power loss</source>
        <translation>Zeitplan %1 nach Stromausfall fortgesetzt</translation>
    </message>
    <message>
        <source>If-Then rule ran</source>
        <translation>Wenn-Dann-Regel ausgeführt</translation>
    </message>
    <message>
        <source>Cloud SMS could not be sent</source>
        <translation>Cloud-SMS konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>Alarm armed</source>
        <translation>Alarm scharf geschaltet</translation>
    </message>
    <message>
        <source>Alarm disarmed</source>
        <translation>Alarm unscharf geschaltet</translation>
    </message>
    <message>
        <source>Zone %1 triggered</source>
        <translation>Zone %1 ausgelöst</translation>
    </message>
    <message>
        <source>Siren on</source>
        <translation>Sirene ein</translation>
    </message>
    <message>
        <source>Siren off</source>
        <translation>Sirene aus</translation>
    </message>
</context>
<context>
    <name>EventsFilterSheet</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Entity</source>
        <translation>Objekt</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>EventsV</name>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Aktivität</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Couldn&apos;t load older events</source>
        <translation>Ältere Ereignisse konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Load older events</source>
        <translation>Ältere Ereignisse laden</translation>
    </message>
    <message>
        <source>Start of history</source>
        <translation>Beginn des Verlaufs</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
</context>
<context>
    <name>FlowSensorSettingsV</name>
    <message>
        <source>Flow</source>
        <translation>Durchfluss</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Meter reading</source>
        <translation>Zählerstand</translation>
    </message>
    <message>
        <source>Volume counts litres since you last cleared it. The meter reading keeps counting.</source>
        <translation>Das Volumen zählt die Liter seit dem letzten Zurücksetzen. Der Zählerstand zählt weiter.</translation>
    </message>
    <message>
        <source>Clear volume</source>
        <translation>Volumen zurücksetzen</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>Correction (%)</source>
        <translation>Korrektur (%)</translation>
    </message>
    <message>
        <source>Reads 5% low: enter 5. Reads 5% high: enter -5. Applies to water counted from now on.</source>
        <translation>Zeigt 5 % zu wenig: 5 eingeben. Zeigt 5 % zu viel: -5 eingeben. Gilt für das ab jetzt gezählte Wasser.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Bucket test</source>
        <translation>Eimertest</translation>
    </message>
    <message>
        <source>Tap Start, fill a container of known size through the meter, then enter how many litres it holds.</source>
        <translation>Tippen Sie auf „Start“, füllen Sie einen Behälter bekannter Größe über den Zähler und geben Sie dann ein, wie viele Liter er fasst.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Litres in the container</source>
        <translation>Liter im Behälter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Use result</source>
        <translation>Ergebnis übernehmen</translation>
    </message>
    <message>
        <source>Flow meter</source>
        <translation>Durchflussmesser</translation>
    </message>
    <message>
        <source>Counted: %1 L</source>
        <translation>Gezählt: %1 L</translation>
    </message>
    <message>
        <source>Enter a correction between -50 and 50%</source>
        <translation>Geben Sie eine Korrektur zwischen -50 und 50 % ein</translation>
    </message>
    <message>
        <source>Calibration saved</source>
        <translation>Kalibrierung gespeichert</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
    <message>
        <source>Clear the volume? The meter reading keeps counting.</source>
        <translation>Volumen zurücksetzen? Der Zählerstand zählt weiter.</translation>
    </message>
    <message>
        <source>Volume cleared</source>
        <translation>Volumen zurückgesetzt</translation>
    </message>
    <message>
        <source>Run some water first, and enter the litres the container holds (result within ±50%)</source>
        <translation>Lassen Sie zuerst etwas Wasser durchlaufen und geben Sie die Liter des Behälters ein (Ergebnis innerhalb von ±50 %)</translation>
    </message>
</context>
<context>
    <name>GroupEditV</name>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>Element auswählen</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang auswählen</translation>
    </message>
    <message>
        <source>Select input</source>
        <translation>Eingang auswählen</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>Sensor auswählen</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Group name cannot be empty</source>
        <translation>Der Gruppenname darf nicht leer sein</translation>
    </message>
</context>
<context>
    <name>GroupsScenes</name>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>GroupsV</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>This module already has 100 groups; delete one to add another.</source>
        <translation>Dieses Modul hat bereits 100 Gruppen; löschen Sie eine, um eine weitere hinzuzufügen.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete group %1?</source>
        <translation>Möchten Sie die Gruppe %1 wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>GuideWalkthrough</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation>Schritt %1 von %2</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
</context>
<context>
    <name>Handlers</name>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
    <message>
        <source>Output is locked by the security system</source>
        <translation>Der Ausgang ist durch das Sicherheitssystem gesperrt</translation>
    </message>
    <message>
        <source>Unable to send data to module</source>
        <translation>Daten können nicht an das Modul gesendet werden</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Ausgeführt</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>Nicht umgesetzt</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the automations saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>Die auf diesem Gerät gespeicherten Automatisierungen konnten nicht gelesen werden. Eine neue könnte eine davon ersetzen, daher wartet das Hinzufügen, bis sie gelesen sind.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>Lokale Verbindung erforderlich</translation>
    </message>
    <message>
        <source>The device&apos;s settings have not been loaded yet. Try again in a moment.</source>
        <translation>Die Einstellungen des Geräts wurden noch nicht geladen. Versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>This will remove your remote access to %1 from IVRA servers and delete this device&apos;s local cache from this app. Restoring access may require being physically near the device and adding it again. Continue?</source>
        <translation>Dadurch wird Ihr Fernzugriff auf %1 von den IVRA-Servern entfernt und der lokale Zwischenspeicher dieses Geräts in dieser App gelöscht. Um den Zugriff wiederherzustellen, müssen Sie sich eventuell in der Nähe des Geräts befinden und es erneut hinzufügen. Fortfahren?</translation>
    </message>
    <message>
        <source>To keep this device recoverable, finish its account setup in Internet settings before removing it. Contact support if setup cannot finish.</source>
        <translation>Damit dieses Gerät wiederherstellbar bleibt, schließen Sie vor dem Entfernen seine Kontoeinrichtung in den Interneteinstellungen ab. Wenden Sie sich an den Support, wenn die Einrichtung nicht abgeschlossen werden kann.</translation>
    </message>
    <message>
        <source>Removal was not confirmed. Your saved device has been kept. Check your connection and try again.</source>
        <translation>Das Entfernen wurde nicht bestätigt. Ihr gespeichertes Gerät wurde beibehalten. Prüfen Sie Ihre Verbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>Entfernen?</translation>
    </message>
    <message>
        <source>Saved, restarting...</source>
        <translation>Gespeichert, Neustart...</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>Um diese Einstellung zu ändern, verbinden Sie sich mit dem lokalen WLAN des Geräts</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the scenes saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>Die auf diesem Gerät gespeicherten Szenen konnten nicht gelesen werden. Eine neue könnte eine davon ersetzen, daher wartet das Hinzufügen, bis sie gelesen sind.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the groups saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>Die auf diesem Gerät gespeicherten Gruppen konnten nicht gelesen werden. Eine neue könnte eine davon ersetzen, daher wartet das Hinzufügen, bis sie gelesen sind.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the controllers saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>Die auf diesem Gerät gespeicherten Regler konnten nicht gelesen werden. Ein neuer könnte einen davon ersetzen, daher wartet das Hinzufügen, bis sie gelesen sind.</translation>
    </message>
</context>
<context>
    <name>HomeAppBarTitle</name>
    <message>
        <source>IVRA</source>
        <translation>IVRA</translation>
    </message>
</context>
<context>
    <name>HomeCloud</name>
    <message>
        <source>Connected to cloud</source>
        <translation>Mit der Cloud verbunden</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
    <message>
        <source>Reconnecting to cloud…</source>
        <translation>Verbindung zur Cloud wird wiederhergestellt…</translation>
    </message>
</context>
<context>
    <name>HomeDashboardV</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>Platinenfehler</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>Zeitplan %1</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Gesperrt</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>Wasserstand</translation>
    </message>
    <message>
        <source>Scene %1</source>
        <translation>Szene %1</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>%1 is unreachable</source>
        <translation>%1 ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Local and remote connections are not available.</source>
        <translation>Lokale und Fernverbindung sind nicht verfügbar.</translation>
    </message>
    <message>
        <source>%1 siren is active</source>
        <translation>Sirene von %1 ist aktiv</translation>
    </message>
    <message>
        <source>Alarm siren output is on.</source>
        <translation>Der Sirenenausgang ist eingeschaltet.</translation>
    </message>
    <message>
        <source>%1 security %2</source>
        <translation>%1 Sicherheit: %2</translation>
    </message>
    <message>
        <source>Check zones and siren state.</source>
        <translation>Zonen und Sirenenzustand prüfen.</translation>
    </message>
    <message>
        <source>%1 needs attention</source>
        <translation>%1 braucht Aufmerksamkeit</translation>
    </message>
    <message>
        <source>%1 water sensor</source>
        <translation>Wassersensor von %1</translation>
    </message>
    <message>
        <source>The water sensor needs attention.</source>
        <translation>Der Wassersensor braucht Aufmerksamkeit.</translation>
    </message>
    <message>
        <source>No favorites yet</source>
        <translation>Noch keine Favoriten</translation>
    </message>
    <message>
        <source>Add outputs, sensors, scenes, schedules, or security controls.</source>
        <translation>Fügen Sie Ausgänge, Sensoren, Szenen, Zeitpläne oder Sicherheitssteuerungen hinzu.</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Home control</source>
        <translation>Haussteuerung</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>Räume</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>Raum</translation>
    </message>
    <message>
        <source>Watering</source>
        <translation>Bewässerung</translation>
    </message>
    <message>
        <source>Open classic module list</source>
        <translation>Klassische Modulliste öffnen</translation>
    </message>
    <message>
        <source>No modules are visible</source>
        <translation>Keine Module sichtbar</translation>
    </message>
    <message>
        <source>New or hidden modules can still appear above while pairing.</source>
        <translation>Neue oder ausgeblendete Module können beim Koppeln weiterhin oben erscheinen.</translation>
    </message>
    <message>
        <source>All modules</source>
        <translation>Alle Module</translation>
    </message>
    <message>
        <source>Dashboard sections</source>
        <translation>Dashboard-Bereiche</translation>
    </message>
    <message>
        <source>Hide, show, or reorder dashboard sections.</source>
        <translation>Dashboard-Bereiche ausblenden, einblenden oder neu anordnen.</translation>
    </message>
    <message>
        <source>Add room</source>
        <translation>Raum hinzufügen</translation>
    </message>
    <message>
        <source>Remove favorite</source>
        <translation>Favorit entfernen</translation>
    </message>
    <message>
        <source>Add favorite</source>
        <translation>Als Favorit hinzufügen</translation>
    </message>
    <message>
        <source>Add to room</source>
        <translation>Zu Raum hinzufügen</translation>
    </message>
    <message>
        <source>Remove from favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Remove from this room</source>
        <translation>Aus diesem Raum entfernen</translation>
    </message>
    <message>
        <source>Open module</source>
        <translation>Modul öffnen</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Add item</source>
        <translation>Element hinzufügen</translation>
    </message>
    <message>
        <source>Manage sections</source>
        <translation>Bereiche verwalten</translation>
    </message>
    <message>
        <source>Important alerts</source>
        <translation>Wichtige Warnungen</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>Fehler beim Speichern der Änderungen</translation>
    </message>
    <message>
        <source>This removes &quot;%1&quot; from the dashboard. Devices and modules are not deleted.</source>
        <translation>Dadurch wird „%1“ aus dem Dashboard entfernt. Geräte und Module werden nicht gelöscht.</translation>
    </message>
    <message>
        <source>Delete room?</source>
        <translation>Raum löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>HomeLoadingIndicator</name>
    <message>
        <source>Loading devices</source>
        <translation>Geräte werden geladen</translation>
    </message>
</context>
<context>
    <name>HomeLocationManualOrderV</name>
    <message>
        <source>Manual order</source>
        <translation>Manuelle Reihenfolge</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>No modules in this location</source>
        <translation>An diesem Ort gibt es keine Module</translation>
    </message>
</context>
<context>
    <name>HomeLocations</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Nicht zugeordnet</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>Fehler beim Speichern der Änderungen</translation>
    </message>
</context>
<context>
    <name>HomeLocationsV</name>
    <message>
        <source>Locations</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>Ort hinzufügen</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>Noch keine Orte</translation>
    </message>
    <message>
        <source>Group modules by home, workplace, customer, or any location. This is optional and works offline.</source>
        <translation>Gruppieren Sie Module nach Zuhause, Arbeitsplatz, Kunde oder einem beliebigen Ort. Das ist optional und funktioniert auch offline.</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>Ort erstellen</translation>
    </message>
    <message>
        <source>No modules</source>
        <translation>Keine Module</translation>
    </message>
    <message>
        <source>1 module</source>
        <translation>1 Modul</translation>
    </message>
    <message numerus="yes">
        <source>%n modules</source>
        <translation>
            <numerusform>%n Modul</numerusform>
            <numerusform>%n Module</numerusform>
        </translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Assign modules</source>
        <translation>Module zuordnen</translation>
    </message>
    <message>
        <source>Rename location</source>
        <translation>Ort umbenennen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete location?</source>
        <translation>Ort löschen?</translation>
    </message>
    <message>
        <source>This removes &quot;%1&quot; from your locations. Modules are not deleted.</source>
        <translation>Dadurch wird „%1“ aus Ihren Orten entfernt. Module werden nicht gelöscht.</translation>
    </message>
</context>
<context>
    <name>HomeView</name>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
<context>
    <name>HourMinuteDialog</name>
    <message>
        <source>Select time</source>
        <translation>Uhrzeit wählen</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>End of day (24:00)</source>
        <translation>Tagesende (24:00)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>IFTTDetailsV</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Nothing available.</source>
        <translation>Nichts verfügbar.</translation>
    </message>
    <message>
        <source>If-Then Details</source>
        <translation>Wenn-Dann-Details</translation>
    </message>
    <message>
        <source>If-Then name cannot be empty</source>
        <translation>Der Wenn-Dann-Name darf nicht leer sein</translation>
    </message>
    <message>
        <source>No conditions yet - add one to start.</source>
        <translation>Noch keine Bedingungen – fügen Sie eine hinzu, um zu beginnen.</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>ODER</translation>
    </message>
    <message>
        <source>Add another condition</source>
        <translation>Weitere Bedingung hinzufügen</translation>
    </message>
    <message>
        <source>No actions yet - add one to define what happens.</source>
        <translation>Noch keine Aktionen – fügen Sie eine hinzu, um festzulegen, was passiert.</translation>
    </message>
    <message>
        <source>Add another action</source>
        <translation>Weitere Aktion hinzufügen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Change If-Then name</source>
        <translation>Wenn-Dann-Namen ändern</translation>
    </message>
    <message>
        <source>If</source>
        <translation>Wenn</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Dann</translation>
    </message>
    <message>
        <source>(any of these happen)</source>
        <translation>(eines davon tritt ein)</translation>
    </message>
    <message>
        <source>(all these actions done)</source>
        <translation>(alle diese Aktionen werden ausgeführt)</translation>
    </message>
    <message>
        <source>and</source>
        <translation>und</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Repeat actions while If stays true</source>
        <translation>Aktionen wiederholen, solange Wenn zutrifft</translation>
    </message>
    <message>
        <source>Runs Then actions again at this interval only while the If conditions remain true.</source>
        <translation>Führt die Dann-Aktionen in diesem Abstand erneut aus, nur solange die Wenn-Bedingungen zutreffen.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this condition?</source>
        <translation>Möchten Sie diese Bedingung wirklich löschen?</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Befehl an das Sicherheitssystem</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>Zeitplan %1</translation>
    </message>
    <message>
        <source>Select Schedule</source>
        <translation>Zeitplan auswählen</translation>
    </message>
    <message>
        <source>Scenario %1</source>
        <translation>Szenario %1</translation>
    </message>
    <message>
        <source>Select Scenario</source>
        <translation>Szenario auswählen</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this action?</source>
        <translation>Möchten Sie diese Aktion wirklich löschen?</translation>
    </message>
    <message>
        <source>This device&apos;s firmware has no room for this automation. Shorten names or messages, or delete an automation. A firmware update removes this limit.</source>
        <translation>Die Firmware dieses Geräts hat keinen Platz für diese Automation. Kürzen Sie Namen oder Nachrichten oder löschen Sie eine Automation. Ein Firmware-Update hebt diese Grenze auf.</translation>
    </message>
</context>
<context>
    <name>IFTTHomeV</name>
    <message>
        <source> more</source>
        <translation> weitere</translation>
    </message>
    <message>
        <source>If-Then Rules</source>
        <translation>Wenn-Dann-Regeln</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>No conditions</source>
        <translation>Keine Bedingungen</translation>
    </message>
    <message>
        <source>No actions</source>
        <translation>Keine Aktionen</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the automations saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>Die auf diesem Gerät gespeicherten Automationen konnten nicht gelesen werden. Eine neue könnte eine davon ersetzen, daher wartet das Hinzufügen, bis sie gelesen sind.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No automations yet</source>
        <translation>Noch keine Automationen</translation>
    </message>
    <message>
        <source>Create rules that run when something happens, for example turn on a light when motion is detected.</source>
        <translation>Erstellen Sie Regeln, die ausgeführt werden, wenn etwas passiert, zum Beispiel ein Licht einschalten, wenn Bewegung erkannt wird.</translation>
    </message>
    <message>
        <source>Create your first automation</source>
        <translation>Erste Automation erstellen</translation>
    </message>
    <message>
        <source>Unnamed Automation</source>
        <translation>Unbenannte Automation</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Run once</source>
        <translation>Einmal ausführen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>If</source>
        <translation>Wenn</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Dann</translation>
    </message>
    <message>
        <source>Maximum 12 automations can be created</source>
        <translation>Es können höchstens 12 Automationen erstellt werden</translation>
    </message>
    <message>
        <source>Run this automation now?</source>
        <translation>Diese Automation jetzt ausführen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this If-Then?</source>
        <translation>Möchten Sie diese Wenn-Dann-Regel wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>IFTT_thenCallV</name>
    <message>
        <source>Make a call</source>
        <translation>Anruf tätigen</translation>
    </message>
    <message>
        <source>Will call</source>
        <translation>Ruft an</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Call mode</source>
        <translation>Anrufmodus</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Verbunden bleiben</translation>
    </message>
    <message>
        <source>The device keeps the line open until you hang up. Use it when you want to listen in or talk back.</source>
        <translation>Das Gerät hält die Leitung offen, bis Sie auflegen. Nutzen Sie dies zum Mithören oder Zurücksprechen.</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>Verpasster-Anruf-Alarm</translation>
    </message>
    <message>
        <source>The device rings for the chosen duration, then hangs up.</source>
        <translation>Das Gerät klingelt für die gewählte Dauer und legt dann auf.</translation>
    </message>
    <message>
        <source>Ring duration (seconds)</source>
        <translation>Klingeldauer (Sekunden)</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>für %1 Sekunden</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Bitte geben Sie Ihre Telefonnummer ein</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>Geben Sie eine Zahl ein</translation>
    </message>
</context>
<context>
    <name>IFTT_thenMessageV</name>
    <message>
        <source>Cloud SMS</source>
        <translation>Cloud-SMS</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>SMS senden</translation>
    </message>
    <message>
        <source>Then Message</source>
        <translation>Dann-Nachricht</translation>
    </message>
    <message>
        <source>Will SMS to</source>
        <translation>Sendet SMS an</translation>
    </message>
    <message>
        <source>Will push notification</source>
        <translation>Sendet eine Push-Benachrichtigung</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>Automatische Nachricht</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>Das Gerät erstellt die Nachricht anhand des Auslösers</translation>
    </message>
    <message>
        <source>Type the SMS message...</source>
        <translation>SMS-Text eingeben...</translation>
    </message>
    <message>
        <source>Type the notification message...</source>
        <translation>Benachrichtigungstext eingeben...</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(keine Nachricht)</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Bitte geben Sie Ihre Telefonnummer ein</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>Ungültige Telefonnummer</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>Bitte füllen Sie die Pflichtfelder aus</translation>
    </message>
</context>
<context>
    <name>IFTT_thenSelectTypeV</name>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Automations</source>
        <translation>Automationen</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Change output status</source>
        <translation>Ausgangsstatus ändern</translation>
    </message>
    <message>
        <source>Turn an output on/off, optionally for a duration.</source>
        <translation>Einen Ausgang ein-/ausschalten, optional für eine Dauer.</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Befehl an das Sicherheitssystem</translation>
    </message>
    <message>
        <source>Arm, disarm, or change security mode.</source>
        <translation>Scharf, unscharf schalten oder Sicherheitsmodus ändern.</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>Vor dem Ausführen warten</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>Zeitplan ausführen</translation>
    </message>
    <message>
        <source>Trigger a schedule from this device.</source>
        <translation>Einen Zeitplan dieses Geräts auslösen.</translation>
    </message>
    <message>
        <source>Run scenario</source>
        <translation>Szenario ausführen</translation>
    </message>
    <message>
        <source>Run a scenario configured on this device.</source>
        <translation>Ein auf diesem Gerät eingerichtetes Szenario ausführen.</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>IR-Code senden</translation>
    </message>
    <message>
        <source>Replay a stored IR remote code.</source>
        <translation>Einen gespeicherten IR-Fernbedienungscode wiedergeben.</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>RF-Code senden</translation>
    </message>
    <message>
        <source>Send a saved RF remote code.</source>
        <translation>Einen gespeicherten RF-Fernbedienungscode senden.</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>Benachrichtigung senden</translation>
    </message>
    <message>
        <source>Push a notification to your phone.</source>
        <translation>Eine Benachrichtigung an Ihr Telefon senden.</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>Cloud-SMS</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>SMS über den Cloud-Server (verbraucht Guthaben)</translation>
    </message>
    <message>
        <source>Requires WebSocket as the configured remote transport.</source>
        <translation>Erfordert WebSocket als eingestellten Fernzugriffsweg.</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>SMS senden</translation>
    </message>
    <message>
        <source>Send a text message via the device SIM.</source>
        <translation>Eine SMS über die SIM des Geräts senden.</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>Anruf tätigen</translation>
    </message>
    <message>
        <source>Place a phone call via the device SIM.</source>
        <translation>Einen Anruf über die SIM des Geräts tätigen.</translation>
    </message>
    <message>
        <source>What to do</source>
        <translation>Was tun</translation>
    </message>
</context>
<context>
    <name>IFTT_thenSwitchV</name>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Set Output</source>
        <translation>Ausgang festlegen</translation>
    </message>
    <message>
        <source>When triggered</source>
        <translation>Bei Auslösung</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>No outputs available on this device.</source>
        <translation>Dieses Gerät hat keine Ausgänge.</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Umschalten</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Zeitsteuerung</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Run for</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>Vor dem Ausführen warten</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>Ausgang %1 umschalten</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>für %1 Sekunden</translation>
    </message>
    <message>
        <source>after %1 seconds delay</source>
        <translation>nach %1 Sekunden Verzögerung</translation>
    </message>
    <message>
        <source>Select an output</source>
        <translation>Wählen Sie einen Ausgang</translation>
    </message>
    <message>
        <source>Select an action</source>
        <translation>Wählen Sie eine Aktion</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>Geben Sie eine Zahl ein</translation>
    </message>
</context>
<context>
    <name>IFT_ifV</name>
    <message>
        <source>If Conditions</source>
        <translation>Wenn-Bedingungen</translation>
    </message>
    <message>
        <source>Enable any conditions below. They will all be combined with AND.</source>
        <translation>Aktivieren Sie unten beliebige Bedingungen. Sie werden alle mit UND verknüpft.</translation>
    </message>
    <message>
        <source>Input Status</source>
        <translation>Eingangsstatus</translation>
    </message>
    <message>
        <source>Output Status</source>
        <translation>Ausgangsstatus</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Internet Status</source>
        <translation>Internetstatus</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Restrict by clock and days</source>
        <translation>Nach Uhrzeit und Tagen einschränken</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Trigger when arm or alarm state matches</source>
        <translation>Auslösen, wenn Scharf- oder Alarmzustand passt</translation>
    </message>
    <message>
        <source>RF Remote</source>
        <translation>RF-Fernbedienung</translation>
    </message>
    <message>
        <source>Trigger when an RF code is received</source>
        <translation>Auslösen, wenn ein RF-Code empfangen wird</translation>
    </message>
    <message>
        <source>IR Remote</source>
        <translation>IR-Fernbedienung</translation>
    </message>
    <message>
        <source>Trigger when an IR code is received</source>
        <translation>Auslösen, wenn ein IR-Code empfangen wird</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>RF Code</source>
        <translation>RF-Code</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>IR-Code wählen</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>Keine IR-Codes gespeichert. Lernen Sie zuerst Codes von IR-Fernbedienungen.</translation>
    </message>
    <message>
        <source>Hash %1</source>
        <translation>Hash %1</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>mindestens</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>weniger als</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Re-arm margin</source>
        <translation>Wiederscharf-Spanne</translation>
    </message>
    <message>
        <source>Runs again only after the value moves back past the threshold by this much. Empty: %1.</source>
        <translation>Läuft erst wieder, nachdem der Wert um so viel hinter den Schwellenwert zurückgegangen ist. Leer: %1.</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>When internet is %1</source>
        <translation>Wenn das Internet %1 ist</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>Wochentage</translation>
    </message>
    <message>
        <source>Invert (outside range)</source>
        <translation>Umkehren (außerhalb des Zeitraums)</translation>
    </message>
    <message>
        <source>Security mode</source>
        <translation>Sicherheitsmodus</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>Alarmstatus</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
</context>
<context>
    <name>IRRemotesV</name>
    <message>
        <source>IR remotes</source>
        <translation>IR-Fernbedienungen</translation>
    </message>
    <message>
        <source>Add from library</source>
        <translation>Aus Bibliothek hinzufügen</translation>
    </message>
    <message>
        <source>IR receiver is not configured on this module.</source>
        <translation>Der IR-Empfänger ist an diesem Modul nicht eingerichtet.</translation>
    </message>
    <message>
        <source>IR code learned</source>
        <translation>IR-Code gelernt</translation>
    </message>
    <message>
        <source>Learn IR code</source>
        <translation>IR-Code lernen</translation>
    </message>
    <message>
        <source>IR transmitter is not configured on this module.</source>
        <translation>Der IR-Sender ist an diesem Modul nicht eingerichtet.</translation>
    </message>
    <message>
        <source>IR code sent</source>
        <translation>IR-Code gesendet</translation>
    </message>
    <message>
        <source>Save last IR code</source>
        <translation>Letzten IR-Code speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete IR code?</source>
        <translation>IR-Code löschen?</translation>
    </message>
    <message>
        <source>IR code deleted</source>
        <translation>IR-Code gelöscht</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>Keine IR-Codes gespeichert. Lernen Sie zuerst Codes von IR-Fernbedienungen.</translation>
    </message>
</context>
<context>
    <name>ISwitchType</name>
    <message>
        <source>Detached</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Flanke</translation>
    </message>
    <message>
        <source>Momentary</source>
        <translation>Taster</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Umschalten</translation>
    </message>
</context>
<context>
    <name>IconChoiceRow</name>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
</context>
<context>
    <name>IftCondGroup</name>
    <message>
        <source>Pick a state for each enabled condition.</source>
        <translation>Wählen Sie für jede aktivierte Bedingung einen Zustand.</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>Geben Sie eine Zahl ein</translation>
    </message>
    <message>
        <source>Enter a number for each sensor threshold.</source>
        <translation>Geben Sie für jeden Sensor-Schwellenwert eine Zahl ein.</translation>
    </message>
    <message>
        <source>Enter a margin of 0 or more</source>
        <translation>Geben Sie eine Spanne von 0 oder mehr ein</translation>
    </message>
    <message>
        <source>Time range needs at least one day selected.</source>
        <translation>Für den Zeitraum muss mindestens ein Tag gewählt sein.</translation>
    </message>
    <message>
        <source>Pick a security mode.</source>
        <translation>Wählen Sie einen Sicherheitsmodus.</translation>
    </message>
    <message>
        <source>Pick an alarm status.</source>
        <translation>Wählen Sie einen Alarmstatus.</translation>
    </message>
    <message>
        <source>Pick an RF sensor or remote.</source>
        <translation>Wählen Sie einen RF-Sensor oder eine Fernbedienung.</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>IR-Code wählen</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>täglich</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tage</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Umgekehrt</translation>
    </message>
    <message>
        <source>2 cm of water</source>
        <translation>2 cm Wasser</translation>
    </message>
    <message>
        <source>IR Remote</source>
        <translation>IR-Fernbedienung</translation>
    </message>
</context>
<context>
    <name>IftPageFrame</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>IftTexts</name>
    <message>
        <source>Everyday</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>For more than %1 seconds </source>
        <translation>Länger als %1 Sekunden </translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>Ungültiger Typ</translation>
    </message>
    <message>
        <source>Input %1 was on </source>
        <translation>Eingang %1 war ein </translation>
    </message>
    <message>
        <source>Input %1 was off </source>
        <translation>Eingang %1 war aus </translation>
    </message>
    <message>
        <source>Output %1 was on </source>
        <translation>Ausgang %1 war ein </translation>
    </message>
    <message>
        <source>Output %1 was off </source>
        <translation>Ausgang %1 war aus </translation>
    </message>
    <message>
        <source>Temperature is more than %1</source>
        <translation>Temperatur ist höher als %1</translation>
    </message>
    <message>
        <source>Temperature is less than %1</source>
        <translation>Temperatur ist niedriger als %1</translation>
    </message>
    <message>
        <source>Humidity is more than %1</source>
        <translation>Luftfeuchtigkeit ist höher als %1</translation>
    </message>
    <message>
        <source>Humidity is less than %1</source>
        <translation>Luftfeuchtigkeit ist niedriger als %1</translation>
    </message>
    <message>
        <source>Level meter is more than %1</source>
        <translation>Füllstand ist höher als %1</translation>
    </message>
    <message>
        <source>Level meter is less than %1</source>
        <translation>Füllstand ist niedriger als %1</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>%1 %2 is at least %3</source>
        <translation>%1 %2 ist mindestens %3</translation>
    </message>
    <message>
        <source>%1 %2 is less than %3</source>
        <translation>%1 %2 ist kleiner als %3</translation>
    </message>
    <message>
        <source>Internet is connected</source>
        <translation>Internet ist verbunden</translation>
    </message>
    <message>
        <source>Internet is not connected</source>
        <translation>Internet ist nicht verbunden</translation>
    </message>
    <message>
        <source>Security mode is %1</source>
        <translation>Sicherheitsmodus ist %1</translation>
    </message>
    <message>
        <source>Security runtime is %1</source>
        <translation>Sicherheitsstatus ist %1</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2 on %3</source>
        <translation>%3 NICHT zwischen %1 und %2</translation>
    </message>
    <message>
        <source>Time is between %1 and %2 on %3</source>
        <translation>%3 zwischen %1 und %2</translation>
    </message>
    <message>
        <source>RF %1 triggered</source>
        <translation>RF %1 ausgelöst</translation>
    </message>
    <message>
        <source>RF remote code %1 received</source>
        <translation>RF-Fernbedienungscode %1 empfangen</translation>
    </message>
    <message>
        <source>RF trigger</source>
        <translation>RF-Auslöser</translation>
    </message>
    <message>
        <source>IR remote code #%1 received</source>
        <translation>IR-Fernbedienungscode #%1 empfangen</translation>
    </message>
    <message>
        <source>IR remote hash %1 received</source>
        <translation>IR-Fernbedienungs-Hash %1 empfangen</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>Ausgang %1 umschalten</translation>
    </message>
    <message>
        <source>Turn output %1 Off</source>
        <translation>Ausgang %1 ausschalten</translation>
    </message>
    <message>
        <source>Turn output %1 On</source>
        <translation>Ausgang %1 einschalten</translation>
    </message>
    <message>
        <source> for %1 seconds</source>
        <translation> für %1 Sekunden</translation>
    </message>
    <message>
        <source> after %1 seconds delay</source>
        <translation> nach %1 Sekunden Verzögerung</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>Automatische Nachricht</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>Benachrichtigung senden</translation>
    </message>
    <message>
        <source>Send SMS to %1</source>
        <translation>SMS an %1 senden</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>Cloud-SMS</translation>
    </message>
    <message>
        <source>Call %1</source>
        <translation>%1 anrufen</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Verbunden bleiben</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>Verpasster-Anruf-Alarm</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>Zeitplan %1</translation>
    </message>
    <message>
        <source>Run schedule %1</source>
        <translation>Zeitplan %1 ausführen</translation>
    </message>
    <message>
        <source>Scenario %1</source>
        <translation>Szenario %1</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>Szenario %1 ausführen</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Send IR code %1</source>
        <translation>IR-Code %1 senden</translation>
    </message>
    <message>
        <source>Send RF code %1</source>
        <translation>RF-Code %1 senden</translation>
    </message>
    <message>
        <source>Wait for %1 seconds</source>
        <translation>%1 Sekunden warten</translation>
    </message>
</context>
<context>
    <name>IftTimeoutField</name>
    <message>
        <source>for at least</source>
        <translation>für mindestens</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
</context>
<context>
    <name>InboxButton</name>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
</context>
<context>
    <name>InfoDialog</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>InviteCard</name>
    <message>
        <source>Device balance: %1 Toman</source>
        <translation>Geräteguthaben: %1 Toman</translation>
    </message>
    <message>
        <source>Expires %1</source>
        <translation>Läuft ab %1</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Ownership offered to you</source>
        <translation>Ihnen wird das Eigentum angeboten</translation>
    </message>
    <message>
        <source>%1 offers you ownership</source>
        <translation>%1 bietet Ihnen das Eigentum an</translation>
    </message>
    <message>
        <source>Shared with you</source>
        <translation>Mit Ihnen geteilt</translation>
    </message>
    <message>
        <source>Shared with you by %1</source>
        <translation>Von %1 mit Ihnen geteilt</translation>
    </message>
</context>
<context>
    <name>IoStateUnknown</name>
    <message>
        <source>Not reachable: state unknown</source>
        <translation>Nicht erreichbar: Zustand unbekannt</translation>
    </message>
</context>
<context>
    <name>IrCardTexts</name>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>Last sent: %1</source>
        <translation>Zuletzt gesendet: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Tap a code to edit it.</source>
        <translation>Tippen Sie auf einen Code, um ihn zu bearbeiten.</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Last received IR code</source>
        <translation>Zuletzt empfangener IR-Code</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Send (hold to repeat)</source>
        <translation>Senden (zum Wiederholen halten)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Waiting for an IR code...</source>
        <translation>Warten auf einen IR-Code...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>Bits</translation>
    </message>
    <message>
        <source>Raw samples</source>
        <translation>Rohwerte</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source> kHz</source>
        <translation> kHz</translation>
    </message>
</context>
<context>
    <name>IrCatalogType</name>
    <message>
        <source>AC</source>
        <translation>Klimaanlage</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>Fernseher</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Ventilator</translation>
    </message>
</context>
<context>
    <name>IrCodePicker</name>
    <message>
        <source>Times to send</source>
        <translation>Anzahl der Sendungen</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>IR-Code wählen</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>Keine IR-Codes gespeichert. Lernen Sie zuerst Codes von IR-Fernbedienungen.</translation>
    </message>
</context>
<context>
    <name>IrNameDialog</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Code name</source>
        <translation>Codename</translation>
    </message>
    <message>
        <source>Device (optional)</source>
        <translation>Gerät (optional)</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>AC</source>
        <translation>Klimaanlage</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>Fernseher</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>IrPresetBrandV</name>
    <message>
        <source>Search models</source>
        <translation>Modelle suchen</translation>
    </message>
    <message>
        <source>1 code</source>
        <translation>1 Code</translation>
    </message>
    <message numerus="yes">
        <source>%n codes</source>
        <translation>
            <numerusform>%n Code</numerusform>
            <numerusform>%n Codes</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
</context>
<context>
    <name>IrPresetCatalogV</name>
    <message>
        <source>IR code library</source>
        <translation>IR-Code-Bibliothek</translation>
    </message>
    <message>
        <source>Search brands</source>
        <translation>Marken suchen</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message numerus="yes">
        <source>%n models</source>
        <translation>
            <numerusform>%n Modell</numerusform>
            <numerusform>%n Modelle</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message>
        <source>Not listed? Learn the codes from the remote instead.</source>
        <translation>Nicht dabei? Lernen Sie die Codes stattdessen von der Fernbedienung.</translation>
    </message>
</context>
<context>
    <name>IrPresetList</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>IrPresetModelV</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Room for about %1 more codes (at most %2 in all)</source>
        <translation>Platz für etwa %1 weitere Codes (höchstens %2 insgesamt)</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>Codes from SmartIR (MIT licence)</source>
        <translation>Codes aus SmartIR (MIT-Lizenz)</translation>
    </message>
    <message>
        <source>Saving %1 of %2…</source>
        <translation>Speichere %1 von %2…</translation>
    </message>
    <message numerus="yes">
        <source>Save %n codes</source>
        <translation>
            <numerusform>%n Code speichern</numerusform>
            <numerusform>%n Codes speichern</numerusform>
        </translation>
    </message>
    <message>
        <source>Only %1 library slots are free</source>
        <translation>Nur %1 Bibliotheksplätze sind frei</translation>
    </message>
    <message>
        <source>The device&apos;s IR library is full</source>
        <translation>Die IR-Bibliothek des Geräts ist voll</translation>
    </message>
    <message numerus="yes">
        <source>%n codes saved</source>
        <translation>
            <numerusform>%n Code gespeichert</numerusform>
            <numerusform>%n Codes gespeichert</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>IrRoleTexts</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Cool %1°</source>
        <translation>Kühlen %1°</translation>
    </message>
    <message>
        <source>Heat %1°</source>
        <translation>Heizen %1°</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Ein/Aus</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Entfeuchten</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Lüfter</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatik</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Channel up</source>
        <translation>Kanal hoch</translation>
    </message>
    <message>
        <source>Channel down</source>
        <translation>Kanal runter</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
</context>
<context>
    <name>IrSender</name>
    <message>
        <source>Built-in</source>
        <translation>Eingebaut</translation>
    </message>
    <message>
        <source>Blaster %1</source>
        <translation>Sender %1</translation>
    </message>
</context>
<context>
    <name>ItemNameDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>LanguageInitV</name>
    <message>
        <source>Welcome!</source>
        <translation>Willkommen!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>LegacyEventNameTexts</name>
    <message>
        <source>The device name leaves no room for this name in the device&apos;s reports. Shorten the device name first.</source>
        <translation>Der Gerätename lässt in den Berichten des Geräts keinen Platz für diesen Namen. Kürzen Sie zuerst den Gerätenamen.</translation>
    </message>
    <message>
        <source>This device&apos;s firmware drops reports for longer names. Use at most %1 Persian letters or %2 Latin characters.</source>
        <translation>Die Firmware dieses Geräts verwirft Berichte mit längeren Namen. Verwenden Sie höchstens %1 persische Buchstaben oder %2 lateinische Zeichen.</translation>
    </message>
</context>
<context>
    <name>LegacySensorCard</name>
    <message>
        <source>Reservoir sensor</source>
        <translation>Tanksensor</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>Liter</translation>
    </message>
    <message>
        <source>Please enter reservoir specifications</source>
        <translation>Bitte die Maße des Tanks eingeben</translation>
    </message>
</context>
<context>
    <name>LevelLookupEditor</name>
    <message>
        <source>Lookup table points</source>
        <translation>Punkte der Zuordnungstabelle</translation>
    </message>
    <message>
        <source>X is measured distance in metres; Y is fill percentage. Add at least two points; distances are sorted.</source>
        <translation>X ist der gemessene Abstand in Metern, Y der Füllstand in Prozent. Mindestens zwei Punkte eingeben; die Abstände werden sortiert.</translation>
    </message>
    <message>
        <source>Distance (m)</source>
        <translation>Abstand (m)</translation>
    </message>
    <message>
        <source>Y value (% level)</source>
        <translation>Y-Wert (% Füllstand)</translation>
    </message>
    <message>
        <source>No points added yet. Add some points to create your lookup table.</source>
        <translation>Noch keine Punkte. Fügen Sie Punkte hinzu, um die Zuordnungstabelle anzulegen.</translation>
    </message>
    <message>
        <source>X (m)</source>
        <translation>X (m)</translation>
    </message>
    <message>
        <source>Update point</source>
        <translation>Punkt aktualisieren</translation>
    </message>
    <message>
        <source>Add point</source>
        <translation>Punkt hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Enter a unique distance in metres of zero or more.</source>
        <translation>Geben Sie einen eindeutigen Abstand in Metern von null oder mehr ein.</translation>
    </message>
    <message>
        <source>Enter a percentage from 0 to 100.</source>
        <translation>Geben Sie einen Prozentwert von 0 bis 100 ein.</translation>
    </message>
</context>
<context>
    <name>LoRaTexts</name>
    <message>
        <source>Sends test messages for a minute and measures both directions. Commands still go through, a little slower.</source>
        <translation>Sendet eine Minute lang Testnachrichten und misst beide Richtungen. Befehle kommen weiter durch, etwas langsamer.</translation>
    </message>
    <message>
        <source>Needs the local network</source>
        <translation>Benötigt das lokale Netzwerk</translation>
    </message>
    <message>
        <source>The other device did not answer the test.</source>
        <translation>Das andere Gerät hat auf den Test nicht geantwortet.</translation>
    </message>
    <message>
        <source>Checking the other device…</source>
        <translation>Das andere Gerät wird geprüft…</translation>
    </message>
    <message>
        <source>Test stopped</source>
        <translation>Test gestoppt</translation>
    </message>
    <message>
        <source>Test finished</source>
        <translation>Test beendet</translation>
    </message>
    <message>
        <source>Signal here</source>
        <translation>Signal hier</translation>
    </message>
    <message>
        <source>Signal at the other end</source>
        <translation>Signal am anderen Ende</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Test link</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Signal %1</source>
        <translation>Signal %1</translation>
    </message>
    <message>
        <source>Not heard since restart</source>
        <translation>Seit dem Neustart nicht gehört</translation>
    </message>
    <message>
        <source>Range and channel</source>
        <translation>Reichweite und Kanal</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Reichweite</translation>
    </message>
    <message>
        <source>Set by the installer. Choose a preset to replace it.</source>
        <translation>Vom Installateur eingestellt. Wählen Sie eine Vorgabe, um sie zu ersetzen.</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Use the shortest range that reaches all nodes; longer ones slow everything. Check with Test link first.</source>
        <translation>Nutzen Sie die kürzeste Reichweite, die alle Knoten erreicht; längere verlangsamen alles. Prüfen Sie vorher mit „Verbindung testen“.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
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
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Request timed out.</source>
        <translation>Zeitüberschreitung der Anfrage.</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>Channel A</source>
        <translation>Kanal A</translation>
    </message>
    <message>
        <source>Channel B</source>
        <translation>Kanal B</translation>
    </message>
    <message>
        <source>%1 MHz</source>
        <translation>%1 MHz</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Long</source>
        <comment>LoRa range preset</comment>
        <translation>Weit</translation>
    </message>
    <message>
        <source>Max</source>
        <comment>LoRa range preset</comment>
        <translation>Max</translation>
    </message>
    <message>
        <source>Ultra</source>
        <comment>LoRa range preset</comment>
        <translation>Ultra</translation>
    </message>
    <message>
        <source>Changing the base and all nodes. This can take up to about 3 minutes.</source>
        <translation>Basis und alle Knoten werden umgestellt. Das kann bis zu etwa 3 Minuten dauern.</translation>
    </message>
    <message>
        <source>Range changed.</source>
        <translation>Reichweite geändert.</translation>
    </message>
    <message>
        <source>Failed: node %1 did not answer. Everything stayed on the previous setting.</source>
        <translation>Fehlgeschlagen: Knoten %1 hat nicht geantwortet. Alles blieb bei der vorherigen Einstellung.</translation>
    </message>
    <message>
        <source>Failed. Everything stayed on the previous setting.</source>
        <translation>Fehlgeschlagen. Alles blieb bei der vorherigen Einstellung.</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>Node %1</source>
        <translation>Knoten %1</translation>
    </message>
    <message>
        <source>Heard %1 ago</source>
        <translation>Vor %1 gehört</translation>
    </message>
    <message>
        <source>%1 of %2 answered</source>
        <translation>%1 von %2 beantwortet</translation>
    </message>
    <message>
        <source>Testing · %1 of %2</source>
        <translation>Test läuft · %1 von %2</translation>
    </message>
    <message>
        <source>Too few answers to judge. Longer ranges send fewer test messages.</source>
        <translation>Zu wenige Antworten für ein Urteil. Größere Reichweiten senden weniger Testnachrichten.</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Weak: it works, with little margin</source>
        <translation>Schwach: es funktioniert, mit wenig Reserve</translation>
    </message>
    <message>
        <source>Unreliable: many messages are lost</source>
        <translation>Unzuverlässig: viele Nachrichten gehen verloren</translation>
    </message>
    <message>
        <source>Factory setting · instant</source>
        <translation>Werkseinstellung · sofort</translation>
    </message>
    <message>
        <source>About 2× range · ~1 s delay</source>
        <translation>Etwa 2× Reichweite · ~1 s Verzögerung</translation>
    </message>
    <message>
        <source>About 3× range · ~4 s delay</source>
        <translation>Etwa 3× Reichweite · ~4 s Verzögerung</translation>
    </message>
    <message>
        <source>About 4× range · ~15 s delay</source>
        <translation>Etwa 4× Reichweite · ~15 s Verzögerung</translation>
    </message>
    <message>
        <source>A range change is already running.</source>
        <translation>Eine Reichweitenänderung läuft bereits.</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>Funk</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>No links.</source>
        <translation>Keine Verbindungen.</translation>
    </message>
</context>
<context>
    <name>LocalAuthService</name>
    <message>
        <source>Local password is too long</source>
        <translation>Das lokale Passwort ist zu lang</translation>
    </message>
    <message>
        <source>Local password update failed</source>
        <translation>Das lokale Passwort konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>Password is too long.</source>
        <translation>Das Passwort ist zu lang.</translation>
    </message>
    <message>
        <source>Could not check local password for %1</source>
        <translation>Das lokale Passwort für %1 konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>Could not check password. Try again or cancel.</source>
        <translation>Das Passwort konnte nicht geprüft werden. Versuchen Sie es erneut oder brechen Sie ab.</translation>
    </message>
    <message>
        <source>Wrong local password for %1</source>
        <translation>Falsches lokales Passwort für %1</translation>
    </message>
    <message>
        <source>Wrong password. Try again or cancel.</source>
        <translation>Falsches Passwort. Versuchen Sie es erneut oder brechen Sie ab.</translation>
    </message>
    <message>
        <source>Local password accepted for %1</source>
        <translation>Lokales Passwort für %1 akzeptiert</translation>
    </message>
    <message>
        <source>%1 was not found at %2</source>
        <translation>%1 wurde unter %2 nicht gefunden</translation>
    </message>
    <message>
        <source>The module was not found at its address. Try again or cancel.</source>
        <translation>Das Modul wurde unter seiner Adresse nicht gefunden. Versuchen Sie es erneut oder brechen Sie ab.</translation>
    </message>
</context>
<context>
    <name>LocalPasswordDialog</name>
    <message>
        <source>Local password</source>
        <translation>Lokales Passwort</translation>
    </message>
    <message>
        <source>Set local password for %1.</source>
        <translation>Lokales Passwort für %1 festlegen.</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Leave empty to disable</source>
        <translation>Leer lassen zum Deaktivieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
</context>
<context>
    <name>LocationDrawerSection</name>
    <message>
        <source>Locations</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>Sort modules</source>
        <translation>Module sortieren</translation>
    </message>
    <message>
        <source>Manage locations</source>
        <translation>Orte verwalten</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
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
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Edit manual order</source>
        <translation>Manuelle Reihenfolge bearbeiten</translation>
    </message>
</context>
<context>
    <name>LocationEmptyState</name>
    <message>
        <source>No modules in this location</source>
        <translation>An diesem Ort gibt es keine Module</translation>
    </message>
</context>
<context>
    <name>LoginGetPhoneV</name>
    <message>
        <source>Please enter your phone number</source>
        <translation>Bitte geben Sie Ihre Telefonnummer ein</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>Ungültige Telefonnummer</translation>
    </message>
    <message>
        <source>Entering Demo Mode...</source>
        <translation>Demo-Modus wird gestartet...</translation>
    </message>
    <message>
        <source>Requesting login code</source>
        <translation>Anmeldecode wird angefordert</translation>
    </message>
    <message>
        <source>Entering Offline Mode...</source>
        <translation>Offline-Modus wird gestartet...</translation>
    </message>
    <message>
        <source>Offline Mode</source>
        <translation>Offline-Modus</translation>
    </message>
    <message>
        <source>In Offline Mode:</source>
        <translation>Im Offline-Modus:</translation>
    </message>
    <message>
        <source>Control devices on your local WiFi network</source>
        <translation>Geräte im lokalen WLAN steuern</translation>
    </message>
    <message>
        <source>Discover devices automatically</source>
        <translation>Geräte automatisch finden</translation>
    </message>
    <message>
        <source>No remote access from outside your network, LAN access only</source>
        <translation>Kein Fernzugriff von außerhalb Ihres Netzwerks, nur Zugriff im LAN</translation>
    </message>
    <message>
        <source>No cloud features (Events, etc.)</source>
        <translation>Keine Cloud-Funktionen (Ereignisse usw.)</translation>
    </message>
    <message>
        <source>No push notifications</source>
        <translation>Keine Push-Benachrichtigungen</translation>
    </message>
    <message>
        <source>You can sign in with your phone number later to enable all features.</source>
        <translation>Sie können sich später mit Ihrer Telefonnummer anmelden, um alle Funktionen zu nutzen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue Offline</source>
        <translation>Offline fortfahren</translation>
    </message>
    <message>
        <source>Phone Login</source>
        <translation>Anmeldung per Telefon</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>Willkommen!</translation>
    </message>
    <message>
        <source>Enter your phone number to sign in to the application.</source>
        <translation>Geben Sie Ihre Telefonnummer ein, um sich bei der App anzumelden.</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>ODER</translation>
    </message>
    <message>
        <source>Use Offline Mode</source>
        <translation>Offline-Modus verwenden</translation>
    </message>
    <message>
        <source>Control devices on your local network without internet</source>
        <translation>Geräte im lokalen Netzwerk ohne Internet steuern</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>LoginLegalLinks</name>
    <message>
        <source>By continuing, you agree to our </source>
        <translation>Mit dem Fortfahren stimmen Sie zu: </translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
<context>
    <name>MQTTEV</name>
    <message>
        <source>MQTT settings</source>
        <translation>MQTT-Einstellungen</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>MarketingNotificationsTile</name>
    <message>
        <source>Couldn&apos;t save notification preference.</source>
        <translation>Benachrichtigungseinstellung konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>News and offers</source>
        <translation>Neuigkeiten und Angebote</translation>
    </message>
    <message>
        <source>Receive optional product news and promotions.</source>
        <translation>Optionale Produktneuigkeiten und Aktionen erhalten.</translation>
    </message>
</context>
<context>
    <name>MemberPaidAlertsV</name>
    <message>
        <source>Alerts you turn on here are paid from this device&apos;s balance. The member is notified when you turn one on.</source>
        <translation>Hier eingeschaltete Warnungen werden vom Guthaben dieses Geräts bezahlt. Das Mitglied wird benachrichtigt, wenn Sie eine einschalten.</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>Cloud-Anruf</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>Cloud-SMS</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>Fehler beim Speichern der Änderungen</translation>
    </message>
</context>
<context>
    <name>ModbusSettingsV</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Modbus settings</source>
        <translation>Modbus-Einstellungen</translation>
    </message>
    <message>
        <source>Enter slave ID</source>
        <translation>Slave-ID eingeben</translation>
    </message>
    <message>
        <source>Slave ID must be numeric</source>
        <translation>Die Slave-ID muss eine Zahl sein</translation>
    </message>
    <message>
        <source>Slave ID must be positive</source>
        <translation>Die Slave-ID muss positiv sein</translation>
    </message>
    <message>
        <source>Enter baud rate</source>
        <translation>Baudrate eingeben</translation>
    </message>
    <message>
        <source>Baud rate must be numeric</source>
        <translation>Die Baudrate muss eine Zahl sein</translation>
    </message>
    <message>
        <source>Baud rate must be at least 9600</source>
        <translation>Die Baudrate muss mindestens 9600 betragen</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Modbus slave (server) settings</source>
        <translation>Modbus-Slave-Einstellungen (Server)</translation>
    </message>
    <message>
        <source>Slave ID</source>
        <translation>Slave-ID</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
</context>
<context>
    <name>ModuleDetailsV</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Ausgänge</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Eingänge</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchtigkeit</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>Um diese Einstellung zu ändern, verbinden Sie sich mit dem lokalen WLAN (Wi‑Fi) des Geräts</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>Lokale Verbindung erforderlich</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>Dieses Gerät ist nicht mit dem Internet verbunden. Öffnen Sie zuerst die Einstellungen der Internetverbindung.</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Zeitpläne</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>Wenn-Dann</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatisierung</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>Internetverbindung</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Zeit stellen</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>RF-Signale</translation>
    </message>
    <message>
        <source>Zones &amp; Keyfobs</source>
        <translation>Zonen &amp; Handsender</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>Modbus-Server</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Geräteinfo</translation>
    </message>
</context>
<context>
    <name>ModuleDetailsV2</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>Wenn-Dann</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Zeitpläne</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>Keine Gruppe</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>All groups</source>
        <translation>Alle Gruppen</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>Gruppen verwalten</translation>
    </message>
</context>
<context>
    <name>ModuleDinsEV</name>
    <message>
        <source>Input Settings</source>
        <translation>Eingangseinstellungen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Input name</source>
        <translation>Eingangsname</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Input %1 type</source>
        <translation>Typ von Eingang %1</translation>
    </message>
    <message>
        <source>Please select input type</source>
        <translation>Bitte wählen Sie den Eingangstyp</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang wählen</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>Noch keine Ausgänge hinzugefügt</translation>
    </message>
    <message>
        <source>Inverted input logic</source>
        <translation>Invertierte Eingangslogik</translation>
    </message>
    <message>
        <source>Inching time (seconds)</source>
        <translation>Tippzeit (Sekunden)</translation>
    </message>
    <message>
        <source>Leave empty to disable timed input behavior.</source>
        <translation>Leer lassen, um das zeitgesteuerte Eingangsverhalten abzuschalten.</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
</context>
<context>
    <name>ModuleDinsV</name>
    <message>
        <source>Inputs</source>
        <translation>Eingänge</translation>
    </message>
    <message>
        <source>No inputs available</source>
        <translation>Keine Eingänge vorhanden</translation>
    </message>
</context>
<context>
    <name>ModuleDoutsEV</name>
    <message>
        <source>Output Settings</source>
        <translation>Ausgangseinstellungen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Output name</source>
        <translation>Ausgangsname</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>Zustand beim Start</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Invertiert</translation>
    </message>
</context>
<context>
    <name>ModuleInfoV</name>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Software reset</source>
        <translation>Software-Neustart</translation>
    </message>
    <message>
        <source>Watchdog</source>
        <translation>Watchdog</translation>
    </message>
    <message>
        <source>Brownout</source>
        <translation>Unterspannung</translation>
    </message>
    <message>
        <source>Exception</source>
        <translation>Ausnahme</translation>
    </message>
    <message>
        <source>Stack overflow</source>
        <translation>Stapelüberlauf</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Geräteinfo</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Stop live updates</source>
        <translation>Live-Aktualisierung beenden</translation>
    </message>
    <message>
        <source>Refresh (long-press for live)</source>
        <translation>Aktualisieren (lange drücken für live)</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>Lokale Verbindung aktiv; diese ältere Firmware meldet das WLAN möglicherweise falsch</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>Derzeit unbekannt</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>Lokale Verbindung</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>Registriert</translation>
    </message>
    <message>
        <source>Not registered</source>
        <translation>Nicht registriert</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>Mobile Daten</translation>
    </message>
    <message>
        <source>GPRS internet</source>
        <translation>GPRS-Internet</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS ist verbunden, aber die Internetdaten schlagen fehl.</translation>
    </message>
    <message>
        <source>Roaming</source>
        <translation>Roaming</translation>
    </message>
    <message>
        <source>SMS pending</source>
        <translation>SMS ausstehend</translation>
    </message>
    <message>
        <source>Ringing</source>
        <translation>Klingelt</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>Lokale IP</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>Konnektivität</translation>
    </message>
    <message>
        <source>Status unavailable</source>
        <translation>Status nicht verfügbar</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>Mobilfunk</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>Hardware-Version</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>Betriebszeit</translation>
    </message>
    <message>
        <source>Device time</source>
        <translation>Gerätezeit</translation>
    </message>
    <message>
        <source>Last reset</source>
        <translation>Letzter Neustart</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>%1 kopiert</translation>
    </message>
    <message>
        <source>Reboot device</source>
        <translation>Gerät neu starten</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Reboot this device now?</source>
        <translation>Dieses Gerät jetzt neu starten?</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
</context>
<context>
    <name>ModuleNetworkSettingsV</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Network Setup</source>
        <translation>Netzwerkeinrichtung</translation>
    </message>
    <message>
        <source>How would you communicate with the device?</source>
        <translation>Wie möchten Sie mit dem Gerät kommunizieren?</translation>
    </message>
    <message>
        <source>Choose one of the options below</source>
        <translation>Wählen Sie eine der folgenden Optionen</translation>
    </message>
    <message>
        <source>WiFi Name</source>
        <translation>WLAN-Name</translation>
    </message>
    <message>
        <source>e.g. MyHomeWiFi</source>
        <translation>z. B. MyHomeWiFi</translation>
    </message>
    <message>
        <source>Too long for the device: use at most 31 English or 15 Persian letters</source>
        <translation>Zu lang für das Gerät: höchstens 31 lateinische oder 15 persische Buchstaben</translation>
    </message>
    <message>
        <source>Field cannot be empty</source>
        <translation>Das Feld darf nicht leer sein</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Connect to WiFi</source>
        <translation>Mit WLAN verbinden</translation>
    </message>
    <message>
        <source>Device will connect to your home or office WiFi</source>
        <translation>Das Gerät verbindet sich mit Ihrem WLAN zu Hause oder im Büro</translation>
    </message>
    <message>
        <source>Create Hotspot</source>
        <translation>Hotspot erstellen</translation>
    </message>
    <message>
        <source>Device creates its own network</source>
        <translation>Das Gerät erstellt ein eigenes Netzwerk</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Password must be at least 8 characters</source>
        <translation>Das Passwort muss mindestens 8 Zeichen lang sein</translation>
    </message>
    <message>
        <source>Network Name</source>
        <translation>Netzwerkname</translation>
    </message>
    <message>
        <source>Choose a name for your network</source>
        <translation>Wählen Sie einen Namen für Ihr Netzwerk</translation>
    </message>
    <message>
        <source>No password is required for this network</source>
        <translation>Für dieses Netzwerk ist kein Passwort nötig</translation>
    </message>
    <message>
        <source>Choose a strong password (min 8 chars)</source>
        <translation>Wählen Sie ein sicheres Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <source>Enter the WiFi password</source>
        <translation>WLAN-Passwort eingeben</translation>
    </message>
    <message>
        <source>The Device will create a Wi‑Fi network named &apos;%1&apos;. Connect your phone to this network to access the device.</source>
        <translation>Das Gerät erstellt ein WLAN mit dem Namen „%1“. Verbinden Sie Ihr Telefon mit diesem Netzwerk, um auf das Gerät zuzugreifen.</translation>
    </message>
    <message>
        <source>your device</source>
        <translation>Ihr Gerät</translation>
    </message>
    <message>
        <source>Device will join &apos;%1&apos; network and be accessible through your router.</source>
        <translation>Das Gerät tritt dem Netzwerk „%1“ bei und ist über Ihren Router erreichbar.</translation>
    </message>
    <message>
        <source>selected network</source>
        <translation>ausgewähltes Netzwerk</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>Statische IP</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>Gateway-IP</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>Fehler beim Konfigurieren des Moduls</translation>
    </message>
</context>
<context>
    <name>ModuleSectionV</name>
    <message>
        <source>Open device details</source>
        <translation>Gerätedetails öffnen</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Ausgänge</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>Zum Aktualisieren müssen Sie mit dem lokalen WLAN des Geräts verbunden sein.</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>Gerätesoftware aktualisieren</translation>
    </message>
</context>
<context>
    <name>ModuleSettingsV</name>
    <message>
        <source>The device is unreachable: only Sharing and Device info are available until it is back.</source>
        <translation>Das Gerät ist nicht erreichbar: Bis es wieder da ist, sind nur Teilen und Geräteinfo verfügbar.</translation>
    </message>
    <message>
        <source>First connect the device to a router/modem</source>
        <translation>Verbinden Sie das Gerät zuerst mit einem Router/Modem</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>Dieses Gerät ist nicht mit dem Internet verbunden. Öffnen Sie zuerst die Einstellungen der Internetverbindung.</translation>
    </message>
    <message>
        <source>Local password cleared</source>
        <translation>Lokales Passwort entfernt</translation>
    </message>
    <message>
        <source>Local password saved</source>
        <translation>Lokales Passwort gespeichert</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>Fehler beim Konfigurieren des Moduls</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>Local only</source>
        <translation>Nur lokal</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
    <message>
        <source>Device settings</source>
        <translation>Geräteeinstellungen</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Eingänge</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>Internetverbindung</translation>
    </message>
    <message>
        <source>MQTT settings</source>
        <translation>MQTT-Einstellungen</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>Modbus-Server</translation>
    </message>
    <message>
        <source>Local password</source>
        <translation>Lokales Passwort</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Zones &amp; Keyfobs</source>
        <translation>Zonen &amp; Handsender</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>Erweiterte Regler</translation>
    </message>
    <message>
        <source>IR remotes</source>
        <translation>IR-Fernbedienungen</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>RF-Signale</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatisierung</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>SIM-Benutzer</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Zeit stellen</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Geräteinfo</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>Um diese Einstellung zu ändern, verbinden Sie sich mit dem lokalen WLAN (Wi‑Fi) des Geräts</translation>
    </message>
</context>
<context>
    <name>ModuleUpdateV</name>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>Aktuelle Version</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>Neueste Version</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>Direktverbindung</translation>
    </message>
    <message>
        <source>Downloading latest firmware</source>
        <translation>Neueste Firmware wird heruntergeladen</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Wird aktualisiert</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>Server connection error</source>
        <translation>Fehler bei der Serververbindung</translation>
    </message>
    <message>
        <source>Update completed successfully</source>
        <translation>Aktualisierung erfolgreich abgeschlossen</translation>
    </message>
    <message>
        <source>Update requires WiFi connection to module</source>
        <translation>Die Aktualisierung erfordert eine WLAN-Verbindung zum Modul</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>ModuleVM</name>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
</context>
<context>
    <name>NetworkForms</name>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
</context>
<context>
    <name>NetworkRow</name>
    <message>
        <source>Password required</source>
        <translation>Passwort erforderlich</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>Offenes Netzwerk</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
</context>
<context>
    <name>NetworkScanPanel</name>
    <message>
        <source>Scanning nearby networks…</source>
        <translation>Netzwerke in der Nähe werden gesucht…</translation>
    </message>
    <message>
        <source>Scan networks</source>
        <translation>Netzwerke suchen</translation>
    </message>
    <message>
        <source>Couldn’t scan networks. You can still enter the Wi-Fi name manually.</source>
        <translation>Netzwerksuche nicht möglich. Sie können den WLAN-Namen trotzdem von Hand eingeben.</translation>
    </message>
    <message>
        <source>No networks found. Move closer to your router and try again.</source>
        <translation>Keine Netzwerke gefunden. Gehen Sie näher an Ihren Router und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>NewSupportTicketV</name>
    <message>
        <source>Ask for help</source>
        <translation>Hilfe anfordern</translation>
    </message>
    <message>
        <source>New conversation</source>
        <translation>Neue Unterhaltung</translation>
    </message>
    <message>
        <source>What can we help with?</source>
        <translation>Wobei können wir helfen?</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>Ihre Nachricht wird zu einer Supportanfrage, zu der Sie jederzeit zurückkehren können.</translation>
    </message>
    <message>
        <source>Type of help</source>
        <translation>Art der Hilfe</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>Zugehöriges Gerät (optional)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>For example: Device goes offline every evening</source>
        <translation>Zum Beispiel: Gerät geht jeden Abend offline</translation>
    </message>
    <message>
        <source>What happened?</source>
        <translation>Was ist passiert?</translation>
    </message>
    <message>
        <source>Tell us what you expected, what you saw, and what you already tried.</source>
        <translation>Beschreiben Sie, was Sie erwartet haben, was Sie gesehen haben und was Sie schon versucht haben.</translation>
    </message>
    <message>
        <source>Retry sends the request as first submitted.</source>
        <translation>Ein erneuter Versuch sendet die Anfrage so, wie sie zuerst abgeschickt wurde.</translation>
    </message>
    <message>
        <source>Create support request</source>
        <translation>Supportanfrage erstellen</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>Kein Gerät ausgewählt</translation>
    </message>
    <message>
        <source>Please enter a subject</source>
        <translation>Bitte geben Sie einen Betreff ein</translation>
    </message>
    <message>
        <source>Please enter a description</source>
        <translation>Bitte geben Sie eine Beschreibung ein</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>Supportanfrage erstellt</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV</name>
    <message>
        <source>Notification Settings</source>
        <translation>Benachrichtigungseinstellungen</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>Alarmsirene</translation>
    </message>
    <message>
        <source>Alarm Status Change</source>
        <translation>Änderung des Alarmstatus</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>The signed-in account has changed. Open this screen again to change its notifications.</source>
        <translation>Das angemeldete Konto hat sich geändert. Öffnen Sie diese Seite erneut, um seine Benachrichtigungen zu ändern.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV2</name>
    <message>
        <source>Notification Settings</source>
        <translation>Benachrichtigungseinstellungen</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Manage locally</source>
        <translation>Lokal verwalten</translation>
    </message>
    <message>
        <source>Only the device owner can manage this setting.</source>
        <translation>Nur der Eigentümer des Geräts kann diese Einstellung verwalten.</translation>
    </message>
    <message>
        <source>Could not load this setting. Retry.</source>
        <translation>Diese Einstellung konnte nicht geladen werden. Erneut versuchen.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Toman</source>
        <comment>currency in fa and ar</comment>
        <translation>Toman</translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation>Aktuelles Guthaben</translation>
    </message>
    <message>
        <source>SMS and call alerts of this device are paid from this balance.</source>
        <translation>SMS- und Anrufwarnungen dieses Geräts werden von diesem Guthaben bezahlt.</translation>
    </message>
    <message>
        <source>Buy SMS and call charge</source>
        <translation>SMS- und Anrufguthaben kaufen</translation>
    </message>
    <message>
        <source>Alert Rules</source>
        <translation>Warnregeln</translation>
    </message>
    <message>
        <source>Cloud notifications</source>
        <translation>Cloud-Benachrichtigungen</translation>
    </message>
    <message>
        <source>Direct SIM notifications</source>
        <translation>Direkte SIM-Benachrichtigungen</translation>
    </message>
    <message>
        <source>Members&apos; SMS and call alerts</source>
        <translation>SMS- und Anrufwarnungen der Mitglieder</translation>
    </message>
    <message>
        <source>No SMS or call alerts</source>
        <translation>Keine SMS- oder Anrufwarnungen</translation>
    </message>
    <message>
        <source>SMS: </source>
        <translation>SMS: </translation>
    </message>
    <message>
        <source> · Call: </source>
        <translation> · Anruf: </translation>
    </message>
    <message>
        <source>Choose the alert methods for each event type. Cloud SMS and cloud calls are paid from the device&apos;s SMS/call credit; push notifications are free.</source>
        <translation>Hier legen Sie die Kanäle für jeden Warnungstyp fest. Mit $ gekennzeichnete Kanäle verbrauchen Guthaben.</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV2State</name>
    <message>
        <source>Alarm Triggered</source>
        <translation>Alarm ausgelöst</translation>
    </message>
    <message>
        <source>Alarm Armed</source>
        <translation>Alarm aktiviert</translation>
    </message>
    <message>
        <source>Alarm Disarmed</source>
        <translation>Alarm deaktiviert</translation>
    </message>
    <message>
        <source>Schedule ran</source>
        <translation>Zeitplan ausgeführt</translation>
    </message>
    <message>
        <source>Schedule Recovered</source>
        <translation>Zeitplan nach Stromausfall wiederhergestellt</translation>
    </message>
    <message>
        <source>If-Then rule ran</source>
        <translation>Wenn-Dann-Regel ausgeführt</translation>
    </message>
    <message>
        <source>Push Notification</source>
        <translation>Push-Benachrichtigung</translation>
    </message>
    <message>
        <source>Instant alerts to your phone</source>
        <translation>Sofortige Warnungen auf Ihr Telefon</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>Cloud-SMS</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>SMS über den Cloud-Server (verbraucht Guthaben)</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>Cloud-Anruf</translation>
    </message>
    <message>
        <source>Voice call via cloud server (uses credit)</source>
        <translation>Sprachanruf über den Cloud-Server (verbraucht Guthaben)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Direct SMS via the device SIM.</source>
        <translation>Direkte SMS über die SIM-Karte des Geräts.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Direct call via the device SIM.</source>
        <translation>Direkter Anruf über die SIM-Karte des Geräts.</translation>
    </message>
    <message>
        <source>Loading settings…</source>
        <translation>Einstellungen werden geladen…</translation>
    </message>
    <message>
        <source>Unavailable. Check the connection and retry.</source>
        <translation>Nicht verfügbar. Prüfen Sie die Verbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Connect locally to manage this setting.</source>
        <translation>Verbinden Sie sich lokal, um diese Einstellung zu verwalten.</translation>
    </message>
    <message>
        <source>Only the device owner can manage this setting.</source>
        <translation>Nur der Eigentümer des Geräts kann diese Einstellung verwalten.</translation>
    </message>
    <message>
        <source>Could not load this setting. Retry.</source>
        <translation>Diese Einstellung konnte nicht geladen werden. Erneut versuchen.</translation>
    </message>
    <message>
        <source>No route is currently available.</source>
        <translation>Derzeit ist kein Verbindungsweg verfügbar.</translation>
    </message>
    <message>
        <source>Cloud notification settings are unavailable. Reload and try again.</source>
        <translation>Die Cloud-Benachrichtigungseinstellungen sind nicht verfügbar. Laden Sie neu und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Direct SIM settings are not loaded. Reload and try again.</source>
        <translation>Die direkten SIM-Einstellungen sind nicht geladen. Laden Sie neu und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>Um diese Einstellung zu ändern, verbinden Sie sich mit dem lokalen WLAN des Geräts</translation>
    </message>
    <message>
        <source>Direct SIM settings are currently unavailable.</source>
        <translation>Die direkten SIM-Einstellungen sind derzeit nicht verfügbar.</translation>
    </message>
    <message>
        <source>Some changes may have been applied. Settings were reloaded; review them before trying again.</source>
        <translation>Einige Änderungen wurden möglicherweise übernommen. Die Einstellungen wurden neu geladen; prüfen Sie sie, bevor Sie es erneut versuchen.</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>Fehler beim Speichern der Änderungen</translation>
    </message>
</context>
<context>
    <name>NotificationsV</name>
    <message>
        <source>Mark all read</source>
        <translation>Alle als gelesen markieren</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>Mehr laden</translation>
    </message>
    <message>
        <source>You&apos;re all caught up</source>
        <translation>Sie sind auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>Device, support, and account updates will appear here.</source>
        <translation>Neuigkeiten zu Geräten, Support und Konto erscheinen hier.</translation>
    </message>
</context>
<context>
    <name>PendingEnrollmentPanel</name>
    <message>
        <source>Automatic setup could not be saved or restored. Reconnect to the device locally and retry from Internet connection settings.</source>
        <translation>Die automatische Einrichtung konnte nicht gespeichert oder wiederhergestellt werden. Verbinden Sie sich lokal mit dem Gerät und versuchen Sie es in den Einstellungen der Internetverbindung erneut.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>PhoneDigits</name>
    <message>
        <source>A phone number is empty. Enter its digits or remove it.</source>
        <translation>Eine Telefonnummer ist leer. Geben Sie ihre Ziffern ein oder entfernen Sie sie.</translation>
    </message>
    <message>
        <source>The phone number &quot;%1&quot; has no digits. Enter its digits or remove it.</source>
        <translation>Die Telefonnummer „%1“ enthält keine Ziffern. Geben Sie ihre Ziffern ein oder entfernen Sie sie.</translation>
    </message>
</context>
<context>
    <name>PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>PinCodeVerificationV</name>
    <message>
        <source>Incorrect second password. The SMS code was accepted, but the account password did not match.</source>
        <translation>Falsches zweites Passwort. Der SMS-Code wurde akzeptiert, aber das Kontopasswort stimmte nicht.</translation>
    </message>
    <message>
        <source>The code must be a number.</source>
        <translation>Der Code muss eine Zahl sein.</translation>
    </message>
    <message>
        <source>Second password required</source>
        <translation>Zweites Passwort erforderlich</translation>
    </message>
    <message>
        <source>SMS code accepted. This account also has a second password set for extra protection.</source>
        <translation>SMS-Code akzeptiert. Für dieses Konto ist zum zusätzlichen Schutz auch ein zweites Passwort festgelegt.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Enter second password</source>
        <translation>Zweites Passwort eingeben</translation>
    </message>
    <message>
        <source>Password is required for this account</source>
        <translation>Für dieses Konto ist ein Passwort erforderlich</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Verify Phone Number</source>
        <translation>Telefonnummer bestätigen</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Bestätigungscode eingeben</translation>
    </message>
    <message>
        <source>We sent the verification code to </source>
        <translation>Wir haben den Bestätigungscode gesendet an </translation>
    </message>
    <message>
        <source>Please enter the correct verification code</source>
        <translation>Bitte geben Sie den richtigen Bestätigungscode ein</translation>
    </message>
    <message>
        <source>Resend verification code</source>
        <translation>Bestätigungscode erneut senden</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>PrivacyOptionsSheet</name>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Privacy Choices</source>
        <translation>Datenschutzeinstellungen</translation>
    </message>
</context>
<context>
    <name>PullToRefresh</name>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>QELvoAlignV</name>
    <message>
        <source>Align the sensor</source>
        <translation>Den Sensor ausrichten</translation>
    </message>
    <message>
        <source>Tilt the sensor slowly forward and back. Stop where the quality is highest.</source>
        <translation>Neigen Sie den Sensor langsam nach vorn und hinten. Halten Sie dort an, wo die Qualität am höchsten ist.</translation>
    </message>
    <message>
        <source>Then tilt it slowly left and right. Stop at the highest quality again and fix it there.</source>
        <translation>Neigen Sie ihn dann langsam nach links und rechts. Halten Sie wieder bei der höchsten Qualität an und befestigen Sie ihn dort.</translation>
    </message>
    <message>
        <source>Move in small steps and wait about two seconds at each one: the quality follows a moment later.</source>
        <translation>Bewegen Sie ihn in kleinen Schritten und warten Sie bei jedem etwa zwei Sekunden: Die Qualität folgt einen Moment später.</translation>
    </message>
</context>
<context>
    <name>QELvoInstallGuideV</name>
    <message>
        <source>Try it before you install</source>
        <translation>Vor dem Einbau ausprobieren</translation>
    </message>
    <message>
        <source>+Power the device and point the sensor at a wall or the floor about half of its range away, for example 50 cm for a 1 m sensor.
+Check that the distance shown makes sense.
+Move the sensor and watch the distance and quality change, so you know how it behaves before it is on the tank.</source>
        <translation>+Schalten Sie das Gerät ein und richten Sie den Sensor auf eine Wand oder den Boden in etwa halber Reichweite, zum Beispiel 50 cm bei einem 1-m-Sensor.
+Prüfen Sie, ob der angezeigte Abstand plausibel ist.
+Bewegen Sie den Sensor und beobachten Sie, wie sich Abstand und Qualität ändern, damit Sie sein Verhalten kennen, bevor er am Tank sitzt.</translation>
    </message>
    <message>
        <source>half the range</source>
        <translation>halbe Reichweite</translation>
    </message>
    <message>
        <source>Choose the right spot</source>
        <translation>Den richtigen Ort wählen</translation>
    </message>
    <message>
        <source>+Mount it where the beam reaches the liquid freely (1).
-Not above the inlet stream (2).
-Not near ladders, pipes, mixers, foam or the tank wall.
-Never put two ultrasonic sensors in one tank.</source>
        <translation>+Montieren Sie ihn dort, wo der Strahl die Flüssigkeit frei erreicht (1).
-Nicht über dem Zulaufstrahl (2).
-Nicht in der Nähe von Leitern, Rohren, Rührwerken, Schaum oder der Tankwand.
-Nie zwei Ultraschallsensoren in einem Tank.</translation>
    </message>
    <message>
        <source>Mount it straight and secure</source>
        <translation>Gerade und sicher montieren</translation>
    </message>
    <message>
        <source>+Mount it level, pointing straight down at the liquid.
+Tighten the connector by hand only, never with a wrench or pliers.
+Clamp the cable with some slack so it is never under tension.
!The best time to mount it is when the tank is fairly low, so the alignment covers every level.</source>
        <translation>+Montieren Sie ihn waagerecht, senkrecht nach unten auf die Flüssigkeit gerichtet.
+Ziehen Sie den Stecker nur von Hand an, nie mit Schlüssel oder Zange.
+Befestigen Sie das Kabel mit etwas Spiel, damit es nie unter Zug steht.
!Am besten montieren Sie ihn, wenn der Tank ziemlich leer ist, damit die Ausrichtung jeden Füllstand abdeckt.</translation>
    </message>
    <message>
        <source>Keep the display dry</source>
        <translation>Die Anzeige trocken halten</translation>
    </message>
    <message>
        <source>+Install the display under cover, in an enclosure, in a dry and ventilated place.
-If the display is not waterproof, never leave it in the rain.
+Use the supplied power adapter.
Optional, only if you use the relay output: leave 220 V wiring to an electrician.</source>
        <translation>+Installieren Sie die Anzeige überdacht, in einem Gehäuse, an einem trockenen und belüfteten Ort.
-Ist die Anzeige nicht wasserdicht, lassen Sie sie nie im Regen.
+Verwenden Sie das mitgelieferte Netzteil.
Optional, nur wenn Sie den Relaisausgang nutzen: Überlassen Sie die 230-V-Verdrahtung einer Elektrofachkraft.</translation>
    </message>
    <message>
        <source>Enter the tank distances</source>
        <translation>Die Tankabstände eingeben</translation>
    </message>
    <message>
        <source>F: from the sensor to the liquid when the tank is full.
E: from the sensor to the liquid when the tank is empty.
+F must be smaller than E. Enter both in meters in the sensor settings.
Example: the sensor is 30 cm above the full level and the tank is 2 m deep, so F = 0.30 and E = 2.30.</source>
        <translation>F: vom Sensor bis zur Flüssigkeit bei vollem Tank.
E: vom Sensor bis zur Flüssigkeit bei leerem Tank.
+F muss kleiner als E sein. Geben Sie beide in Metern in den Sensoreinstellungen ein.
Beispiel: Der Sensor sitzt 30 cm über dem vollen Füllstand und der Tank ist 2 m tief, also F = 0,30 und E = 2,30.</translation>
    </message>
    <message>
        <source>Installation guide</source>
        <translation>Installationsanleitung</translation>
    </message>
    <message>
        <source>Start live check</source>
        <translation>Live-Prüfung starten</translation>
    </message>
</context>
<context>
    <name>QELvoInstallV</name>
    <message>
        <source>The reading stays fixed: an obstacle is reflecting the beam. Clear the path or move the sensor.</source>
        <translation>Der Messwert bleibt fest: Ein Hindernis reflektiert den Strahl. Räumen Sie den Weg frei oder versetzen Sie den Sensor.</translation>
    </message>
    <message>
        <source>The reading drops out now and then (E4, no echo): foam, turbulence or the sensor not pointing straight down. Move it to a calmer spot and realign it.</source>
        <translation>Der Messwert fällt ab und zu aus (E4, kein Echo): Schaum, Turbulenzen oder der Sensor zeigt nicht senkrecht nach unten. Versetzen Sie ihn an eine ruhigere Stelle und richten Sie ihn neu aus.</translation>
    </message>
    <message>
        <source>Installation check</source>
        <translation>Installationsprüfung</translation>
    </message>
    <message>
        <source>Installation steps</source>
        <translation>Installationsschritte</translation>
    </message>
    <message>
        <source>Report an installation problem</source>
        <translation>Installationsproblem melden</translation>
    </message>
    <message>
        <source>Distance to the liquid</source>
        <translation>Abstand zur Flüssigkeit</translation>
    </message>
    <message>
        <source>Tilt slowly forward and back, then left and right, and stop where the quality is highest.</source>
        <translation>Langsam nach vorn und hinten, dann nach links und rechts neigen und dort anhalten, wo die Qualität am höchsten ist.</translation>
    </message>
    <message>
        <source>How to align</source>
        <translation>So richten Sie aus</translation>
    </message>
    <message>
        <source>Stability (30 s)</source>
        <translation>Stabilität (30 s)</translation>
    </message>
    <message>
        <source>Live readings from the LoRa node stopped after 10 minutes to keep the radio free for the other devices.</source>
        <translation>Die Live-Messwerte vom LoRa-Knoten wurden nach 10 Minuten beendet, um den Funk für die anderen Geräte frei zu halten.</translation>
    </message>
    <message>
        <source>Keep live readings</source>
        <translation>Live-Messwerte fortsetzen</translation>
    </message>
    <message>
        <source>This base&apos;s firmware gets readings from the LoRa node only when the level changes, or about once a minute. Update the base&apos;s firmware for live readings while you install.</source>
        <translation>Die Firmware dieser Basis erhält Messwerte vom LoRa-Knoten nur, wenn sich der Füllstand ändert, oder etwa einmal pro Minute. Aktualisieren Sie die Firmware der Basis für Live-Messwerte während der Installation.</translation>
    </message>
    <message>
        <source>The tank is fairly full now. That is fine; when the level is low, open this page once more and fine-tune the alignment if the quality is lower.</source>
        <translation>Der Tank ist jetzt ziemlich voll. Das ist in Ordnung; öffnen Sie diese Seite bei niedrigem Füllstand noch einmal und richten Sie nach, falls die Qualität geringer ist.</translation>
    </message>
    <message>
        <source>Does this match the real distance from the sensor to the liquid? If not, the sensor is seeing something else.</source>
        <translation>Stimmt das mit dem tatsächlichen Abstand vom Sensor zur Flüssigkeit überein? Wenn nicht, erfasst der Sensor etwas anderes.</translation>
    </message>
    <message>
        <source>Reading looks wrong?</source>
        <translation>Messwert scheint falsch?</translation>
    </message>
    <message>
        <source>Tap F or E to change them</source>
        <translation>Tippen Sie auf F oder E, um sie zu ändern</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>No problems found.</source>
        <translation>Keine Probleme gefunden.</translation>
    </message>
    <message>
        <source>Back to sensor settings</source>
        <translation>Zurück zu den Sensoreinstellungen</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>Zuordnungstabelle</translation>
    </message>
    <message>
        <source>The level comes from the lookup table. Edit its points in the sensor settings.</source>
        <translation>Der Füllstand kommt aus der Zuordnungstabelle. Bearbeiten Sie ihre Punkte in den Sensoreinstellungen.</translation>
    </message>
    <message>
        <source>Common problems</source>
        <translation>Häufige Probleme</translation>
    </message>
    <message>
        <source>Enter a distance in meters.</source>
        <translation>Geben Sie einen Abstand in Metern ein.</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>Der Abstand bei vollem Tank muss kleiner sein als der Abstand bei leerem Tank.</translation>
    </message>
    <message>
        <source>From the sensor to the liquid when the tank is full.</source>
        <translation>Vom Sensor bis zur Flüssigkeit bei vollem Tank.</translation>
    </message>
    <message>
        <source>From the sensor to the tank bottom, where the liquid is when the tank is empty.</source>
        <translation>Vom Sensor bis zum Tankboden, wo die Flüssigkeit bei leerem Tank steht.</translation>
    </message>
    <message>
        <source>F: full (m)</source>
        <translation>F: voll (m)</translation>
    </message>
    <message>
        <source>E: empty (m)</source>
        <translation>E: leer (m)</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
    <message>
        <source>The device is connected and sending readings.</source>
        <translation>Das Gerät ist verbunden und sendet Messwerte.</translation>
    </message>
    <message>
        <source>Collecting readings: %1 s left. Keep this page open.</source>
        <translation>Messwerte werden gesammelt: noch %1 s. Lassen Sie diese Seite geöffnet.</translation>
    </message>
    <message>
        <source>30 seconds of readings collected.</source>
        <translation>30 Sekunden Messwerte gesammelt.</translation>
    </message>
    <message>
        <source>The sensor is mounted where it will stay, pointing at the liquid.</source>
        <translation>Der Sensor ist an seinem endgültigen Platz montiert und auf die Flüssigkeit gerichtet.</translation>
    </message>
    <message>
        <source>I compared the distance shown with the real distance to the liquid.</source>
        <translation>Ich habe den angezeigten Abstand mit dem tatsächlichen Abstand zur Flüssigkeit verglichen.</translation>
    </message>
    <message>
        <source>The device is powered on and its display is on.</source>
        <translation>Das Gerät ist eingeschaltet und seine Anzeige leuchtet.</translation>
    </message>
    <message>
        <source>Before you report</source>
        <translation>Bevor Sie melden</translation>
    </message>
    <message>
        <source>Most installation problems are one of these:</source>
        <translation>Die meisten Installationsprobleme sind eines davon:</translation>
    </message>
    <message>
        <source>So support can help you quickly, collect good data first:</source>
        <translation>Damit der Support schnell helfen kann, sammeln Sie zuerst gute Daten:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue to report</source>
        <translation>Weiter zur Meldung</translation>
    </message>
    <message>
        <source>Level meter installation problem</source>
        <translation>Problem bei der Installation des Füllstandsmessers</translation>
    </message>
</context>
<context>
    <name>QELvoSettingsV</name>
    <message>
        <source>Cubic</source>
        <translation>Quaderförmig</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>Stehender Zylinder</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>Liegender Zylinder</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>Zuordnungstabelle</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Sensor settings</source>
        <translation>Sensoreinstellungen</translation>
    </message>
    <message>
        <source>Installation guide and check</source>
        <translation>Installationsanleitung und Prüfung</translation>
    </message>
    <message>
        <source>Reservoir sensor</source>
        <translation>Behältersensor</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>Behälterform</translation>
    </message>
    <message>
        <source>Distance when full (meters)</source>
        <translation>Abstand bei vollem Behälter (Meter)</translation>
    </message>
    <message>
        <source>Distance when empty (meters)</source>
        <translation>Abstand bei leerem Behälter (Meter)</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>Behältervolumen (Liter)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Enter a number of zero or more.</source>
        <translation>Geben Sie eine Zahl von null oder mehr ein.</translation>
    </message>
    <message>
        <source>Add at least two points with unique distances in metres and percentages from 0 to 100.</source>
        <translation>Fügen Sie mindestens zwei Punkte mit eindeutigen Abständen in Metern und Prozentwerten von 0 bis 100 hinzu.</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>Der Abstand bei vollem Behälter muss kleiner sein als bei leerem.</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
</context>
<context>
    <name>QelvoFindingTexts</name>
    <message>
        <source>The device is not connected, so these readings are not live.</source>
        <translation>Das Gerät ist nicht verbunden, daher sind diese Messwerte nicht aktuell.</translation>
    </message>
    <message>
        <source>Sensor not connected. Check the sensor cable and its connector.</source>
        <translation>Sensor nicht verbunden. Prüfen Sie das Sensorkabel und seinen Stecker.</translation>
    </message>
    <message>
        <source>Sensor error. Check the sensor cable; if the error stays, contact support.</source>
        <translation>Sensorfehler. Prüfen Sie das Sensorkabel; bleibt der Fehler bestehen, wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>No echo. Mount the sensor perpendicular to the surface and clear the beam path; foam or turbulence can also absorb the echo.</source>
        <translation>Kein Echo. Montieren Sie den Sensor senkrecht zur Oberfläche und halten Sie den Strahlweg frei; auch Schaum oder Turbulenzen können das Echo schlucken.</translation>
    </message>
    <message>
        <source>Full and empty distances are not set. Tap F and E in the picture to set them.</source>
        <translation>Die Abstände für voll und leer sind nicht eingestellt. Tippen Sie im Bild auf F und E, um sie festzulegen.</translation>
    </message>
    <message>
        <source>Full distance must be smaller than empty distance. They look swapped; tap F or E in the picture to correct them.</source>
        <translation>Der Abstand für voll muss kleiner sein als der für leer. Sie scheinen vertauscht; tippen Sie im Bild auf F oder E, um sie zu korrigieren.</translation>
    </message>
    <message>
        <source>The reading is above the full level. A ladder, pipe or the tank edge in the beam may be reflecting, or the full distance is wrong.</source>
        <translation>Der Messwert liegt über dem Füllstand „voll“. Eine Leiter, ein Rohr oder der Tankrand im Strahl könnte reflektieren, oder der Abstand für voll ist falsch.</translation>
    </message>
    <message>
        <source>The reading is beyond the empty distance. Check E in the picture.</source>
        <translation>Der Messwert liegt jenseits des Abstands für leer. Prüfen Sie E im Bild.</translation>
    </message>
    <message>
        <source>Weak echo. Check that the sensor is perpendicular to the surface and away from walls, pipes and foam.</source>
        <translation>Schwaches Echo. Prüfen Sie, ob der Sensor senkrecht zur Oberfläche steht und Abstand zu Wänden, Rohren und Schaum hat.</translation>
    </message>
    <message>
        <source>The reading moves %1 cm. If the liquid is still, move the sensor away from the inlet stream, foam and walls.</source>
        <translation>Der Messwert schwankt um %1 cm. Wenn die Flüssigkeit ruhig ist, setzen Sie den Sensor weiter weg vom Zulaufstrahl, von Schaum und Wänden.</translation>
    </message>
</context>
<context>
    <name>QelvoSignalQuality</name>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Fair</source>
        <translation>Fair</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Signal quality</source>
        <translation>Signal quality</translation>
    </message>
</context>
<context>
    <name>RFCodeWaitingBanner</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Waiting to receive code from sensor</source>
        <translation>Warte auf den Code des Sensors</translation>
    </message>
    <message>
        <source>Press a button on your sensor or remote to detect it</source>
        <translation>Drücken Sie eine Taste am Sensor oder an der Fernbedienung, um sie zu erkennen</translation>
    </message>
</context>
<context>
    <name>RFConnectionErrorBanner</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Module connection error. Make sure you&apos;re connected to the same WiFi network as the module.</source>
        <translation>Verbindungsfehler zum Modul. Stellen Sie sicher, dass Sie mit demselben WLAN wie das Modul verbunden sind.</translation>
    </message>
</context>
<context>
    <name>RFSensorCard</name>
    <message>
        <source>Unnamed</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Nicht festgelegt</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>Zone: %1</source>
        <translation>Zone: %1</translation>
    </message>
    <message>
        <source>Command: %1</source>
        <translation>Befehl: %1</translation>
    </message>
    <message>
        <source>Code: %1</source>
        <translation>Code: %1</translation>
    </message>
</context>
<context>
    <name>RFSensorEditV</name>
    <message>
        <source>Sensor is disabled and will not trigger alarms</source>
        <translation>Der Sensor ist deaktiviert und löst keinen Alarm aus</translation>
    </message>
    <message>
        <source>For doors and windows. Active in all armed modes</source>
        <translation>Für Türen und Fenster. In allen Scharf-Modi aktiv</translation>
    </message>
    <message>
        <source>Bypassed in Stay mode</source>
        <translation>Im Modus Anwesend überbrückt</translation>
    </message>
    <message>
        <source>Always active (24h fire)</source>
        <translation>Immer aktiv (24h Feuer)</translation>
    </message>
    <message>
        <source>Always active (24h panic). Siren is off by default</source>
        <translation>Immer aktiv (24h Panik). Die Sirene ist standardmäßig aus</translation>
    </message>
    <message>
        <source>Always active (24h flood)</source>
        <translation>Immer aktiv (24h Überflutung)</translation>
    </message>
    <message>
        <source>Always active (24h tamper)</source>
        <translation>Immer aktiv (24h Sabotage)</translation>
    </message>
    <message>
        <source>Arm in Away mode</source>
        <translation>Scharf im Modus Abwesend</translation>
    </message>
    <message>
        <source>Arm in Stay mode</source>
        <translation>Scharf im Modus Anwesend</translation>
    </message>
    <message>
        <source>Disarm the security system</source>
        <translation>Sicherheitssystem unscharf schalten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Edit Command</source>
        <translation>Befehl bearbeiten</translation>
    </message>
    <message>
        <source>Edit Sensor</source>
        <translation>Sensor bearbeiten</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>Command Name</source>
        <translation>Befehlsname</translation>
    </message>
    <message>
        <source>Sensor Name</source>
        <translation>Sensorname</translation>
    </message>
    <message>
        <source>e.g. Main Remote, Bedroom</source>
        <translation>z. B. Hauptfernbedienung, Schlafzimmer</translation>
    </message>
    <message>
        <source>e.g. Front Door, Living Room</source>
        <translation>z. B. Haustür, Wohnzimmer</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Choose when this sensor should trigger an alarm</source>
        <translation>Wählen Sie, wann dieser Sensor einen Alarm auslösen soll</translation>
    </message>
    <message>
        <source>Siren</source>
        <translation>Sirene</translation>
    </message>
    <message>
        <source>Enable siren for this zone</source>
        <translation>Sirene für diese Zone aktivieren</translation>
    </message>
    <message>
        <source>Chime</source>
        <translation>Gong</translation>
    </message>
    <message>
        <source>Play chime when the zone triggers</source>
        <translation>Gong abspielen, wenn die Zone auslöst</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Befehl an das Sicherheitssystem</translation>
    </message>
    <message>
        <source>Choose what action this button will perform</source>
        <translation>Wählen Sie, welche Aktion diese Taste ausführt</translation>
    </message>
    <message>
        <source>Name cannot be empty</source>
        <translation>Der Name darf nicht leer sein</translation>
    </message>
    <message>
        <source>Name must be at most %1 characters</source>
        <translation>Der Name darf höchstens %1 Zeichen lang sein</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>Bitte füllen Sie die Pflichtfelder aus</translation>
    </message>
    <message>
        <source>Zone cannot be empty</source>
        <translation>Die Zone darf nicht leer sein</translation>
    </message>
    <message>
        <source>Command cannot be empty</source>
        <translation>Der Befehl darf nicht leer sein</translation>
    </message>
</context>
<context>
    <name>RFSensorsEmptyState</name>
    <message>
        <source>You haven&apos;t added any sensors yet</source>
        <translation>Sie haben noch keine Sensoren hinzugefügt</translation>
    </message>
    <message>
        <source>Add sensors and remotes to configure your alarm system</source>
        <translation>Fügen Sie Sensoren und Fernbedienungen hinzu, um Ihre Alarmanlage einzurichten</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>Sensor hinzufügen</translation>
    </message>
</context>
<context>
    <name>RFSensorsV</name>
    <message>
        <source>Security Zones &amp; Keyfobs</source>
        <translation>Sicherheitszonen &amp; Fernbedienungen</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>Sensor hinzufügen</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Funk</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>Kabelgebunden</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Fernbedienung</translation>
    </message>
    <message>
        <source>Connect to the module on the local network to add a wireless sensor or remote.</source>
        <translation>Verbinden Sie sich im lokalen Netzwerk mit dem Modul, um einen Funksensor oder eine Fernbedienung hinzuzufügen.</translation>
    </message>
    <message>
        <source>This sensor was previously added with the name</source>
        <translation>Dieser Sensor wurde bereits hinzugefügt mit dem Namen</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>Sensor nicht gefunden</translation>
    </message>
    <message>
        <source>Delete sensor?</source>
        <translation>Sensor löschen?</translation>
    </message>
</context>
<context>
    <name>RFSignalsV</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>RF Code</source>
        <translation>RF-Code</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>RF code is required</source>
        <translation>Ein RF-Code ist erforderlich</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>RF-Signale</translation>
    </message>
    <message>
        <source>Received just now</source>
        <translation>Gerade empfangen</translation>
    </message>
    <message>
        <source>Received %1s ago</source>
        <translation>Vor %1 s empfangen</translation>
    </message>
    <message>
        <source>Received %1m ago</source>
        <translation>Vor %1 min empfangen</translation>
    </message>
    <message>
        <source>Received %1h ago</source>
        <translation>Vor %1 h empfangen</translation>
    </message>
    <message>
        <source>Received %1d ago</source>
        <translation>Vor %1 T empfangen</translation>
    </message>
    <message>
        <source>No RF code received yet</source>
        <translation>Noch kein RF-Code empfangen</translation>
    </message>
    <message>
        <source>Code %1</source>
        <translation>Code %1</translation>
    </message>
    <message>
        <source>RF code sent</source>
        <translation>RF-Code gesendet</translation>
    </message>
    <message>
        <source>RF transmitter busy, try again</source>
        <translation>RF-Sender ist beschäftigt, bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
    <message>
        <source>RF code already saved as %1</source>
        <translation>RF-Code bereits gespeichert als %1</translation>
    </message>
    <message>
        <source>RF code saved</source>
        <translation>RF-Code gespeichert</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>%1 löschen?</translation>
    </message>
    <message>
        <source>RF code deleted</source>
        <translation>RF-Code gelöscht</translation>
    </message>
    <message>
        <source>RF receiver is not configured</source>
        <translation>RF-Empfänger ist nicht eingerichtet</translation>
    </message>
    <message>
        <source>Last RF</source>
        <translation>Letztes RF</translation>
    </message>
    <message>
        <source>No capture</source>
        <translation>Kein Empfang</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Gespeichert als %1</translation>
    </message>
    <message>
        <source>Save last</source>
        <translation>Letzten speichern</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>No RF codes saved. Receive a code and save it.</source>
        <translation>Keine RF-Codes gespeichert. Empfangen Sie einen Code und speichern Sie ihn.</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>RF-Code senden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>RedesignedOutputTile</name>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>On</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message>
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message numerus="yes">
        <source>%Ln minute ago</source>
        <translation>
            <numerusform>vor %Ln Minute</numerusform>
            <numerusform>vor %Ln Minute</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln minutes ago</source>
        <translation>
            <numerusform>vor %Ln Minute</numerusform>
            <numerusform>vor %Ln Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hour ago</source>
        <translation>
            <numerusform>vor %Ln Stunde</numerusform>
            <numerusform>vor %Ln Stunde</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hours ago</source>
        <translation>
            <numerusform>vor %Ln Stunde</numerusform>
            <numerusform>vor %Ln Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln day ago</source>
        <translation>
            <numerusform>vor %Ln Tag</numerusform>
            <numerusform>vor %Ln Tag</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln days ago</source>
        <translation>
            <numerusform>vor %Ln Tag</numerusform>
            <numerusform>vor %Ln Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln month ago</source>
        <translation>
            <numerusform>vor %Ln Monat</numerusform>
            <numerusform>vor %Ln Monat</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln months ago</source>
        <translation>
            <numerusform>vor %Ln Monat</numerusform>
            <numerusform>vor %Ln Monaten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln year ago</source>
        <translation>
            <numerusform>vor %Ln Jahr</numerusform>
            <numerusform>vor %Ln Jahr</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln years ago</source>
        <translation>
            <numerusform>vor %Ln Jahr</numerusform>
            <numerusform>vor %Ln Jahren</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RelayStartupState</name>
    <message>
        <source>Turn Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Keep last state</source>
        <translation>Letzten Zustand beibehalten</translation>
    </message>
</context>
<context>
    <name>ReorderableColumn</name>
    <message>
        <source>Drag to reorder</source>
        <translation>Zum Umordnen ziehen</translation>
    </message>
</context>
<context>
    <name>RestService</name>
    <message>
        <source>Failed to set time</source>
        <translation>Zeit konnte nicht gestellt werden</translation>
    </message>
</context>
<context>
    <name>RfCodePicker</name>
    <message>
        <source>RF Code</source>
        <translation>RF-Code</translation>
    </message>
    <message>
        <source>Select RF code</source>
        <translation>RF-Code auswählen</translation>
    </message>
    <message>
        <source>No RF codes saved. Receive a code and save it.</source>
        <translation>Keine RF-Codes gespeichert. Empfangen Sie einen Code und speichern Sie ihn.</translation>
    </message>
</context>
<context>
    <name>SSRemoteAction</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Disarm</source>
        <translation>Unscharf</translation>
    </message>
    <message>
        <source>Arm Stay</source>
        <translation>Scharf (anwesend)</translation>
    </message>
    <message>
        <source>Arm Away</source>
        <translation>Scharf (abwesend)</translation>
    </message>
</context>
<context>
    <name>SSRuntimeState</name>
    <message>
        <source>Trouble</source>
        <translation>Störung</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
</context>
<context>
    <name>SSSensor</name>
    <message>
        <source>Unnamed</source>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>SSSensorType</name>
    <message>
        <source>Wired</source>
        <translation>Kabelgebunden</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Funk</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Fernbedienung</translation>
    </message>
    <message>
        <source>Connected via cable to the module input</source>
        <translation>Per Kabel mit dem Eingang des Moduls verbunden</translation>
    </message>
    <message>
        <source>RF wireless sensor (433MHz)</source>
        <translation>RF-Funksensor (433MHz)</translation>
    </message>
    <message>
        <source>RF remote control for arming/disarming</source>
        <translation>RF-Fernbedienung zum Scharf- und Unscharfschalten</translation>
    </message>
</context>
<context>
    <name>SSSensorZone</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Außenhaut</translation>
    </message>
    <message>
        <source>Interior</source>
        <translation>Innenraum</translation>
    </message>
    <message>
        <source>Fire 24h</source>
        <translation>Feuer 24h</translation>
    </message>
    <message>
        <source>Panic 24h</source>
        <translation>Panik 24h</translation>
    </message>
    <message>
        <source>Water/Flood 24h</source>
        <translation>Wasser/Flut 24h</translation>
    </message>
    <message>
        <source>Tamper 24h</source>
        <translation>Sabotage 24h</translation>
    </message>
</context>
<context>
    <name>SSSettingsV</name>
    <message>
        <source>Security settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message>
        <source>Error getting information</source>
        <translation>Fehler beim Abrufen der Informationen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Enter a whole number from 0 to 65535</source>
        <translation>Geben Sie eine ganze Zahl von 0 bis 65535 ein</translation>
    </message>
    <message>
        <source>Alarm Duration (Seconds)</source>
        <translation>Alarmdauer (Sekunden)</translation>
    </message>
    <message>
        <source>Same sensor notification timeout (Seconds)</source>
        <translation>Sperrzeit für Meldungen desselben Sensors (Sekunden)</translation>
    </message>
    <message>
        <source>Sound the siren on a trigger</source>
        <translation>Sirene bei Auslösung ertönen lassen</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>Alarmeinstellungen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Error setting module</source>
        <translation>Fehler beim Einstellen des Moduls</translation>
    </message>
</context>
<context>
    <name>SSState</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Abwesend</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Anwesend</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Nacht</translation>
    </message>
</context>
<context>
    <name>SampleDevicesToggle</name>
    <message>
        <source>Show sample devices</source>
        <translation>Beispielgeräte anzeigen</translation>
    </message>
    <message>
        <source>Optional simulated devices for exploring the app. Real devices always receive real commands.</source>
        <translation>Optionale simulierte Geräte zum Erkunden der App. Echte Geräte erhalten immer echte Befehle.</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>Fehler beim Speichern der Änderungen</translation>
    </message>
</context>
<context>
    <name>SaveAction</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>SceneEditV</name>
    <message>
        <source>New Scene</source>
        <translation>Neue Szene</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Scene Name</source>
        <translation>Szenenname</translation>
    </message>
    <message>
        <source>Scene Outputs</source>
        <translation>Ausgänge der Szene</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>Noch keine Ausgänge hinzugefügt</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>Ausgang hinzufügen</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>IR-Code senden</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>RF-Code senden</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>No more outputs available</source>
        <translation>Keine weiteren Ausgänge verfügbar</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang auswählen</translation>
    </message>
    <message>
        <source>Select State</source>
        <translation>Zustand auswählen</translation>
    </message>
    <message>
        <source>Enter scene name</source>
        <translation>Szenennamen eingeben</translation>
    </message>
</context>
<context>
    <name>ScenesV</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>No scenes available</source>
        <translation>Keine Szenen vorhanden</translation>
    </message>
    <message>
        <source>Create First Scene</source>
        <translation>Erste Szene erstellen</translation>
    </message>
    <message>
        <source>This module already has 100 scenes; delete one to add another.</source>
        <translation>Dieses Modul hat bereits 100 Szenen; löschen Sie eine, um eine weitere hinzuzufügen.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this scene?</source>
        <translation>Möchten Sie diese Szene wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>SchedEditV</name>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>In %1 days, %2 hours and %3 minutes</source>
        <translation>In %1 Tagen, %2 Stunden und %3 Minuten</translation>
    </message>
    <message>
        <source>Edit schedule</source>
        <translation>Zeitplan bearbeiten</translation>
    </message>
    <message>
        <source>Schedule type</source>
        <translation>Art des Zeitplans</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>Wochentage</translation>
    </message>
    <message>
        <source>Start times</source>
        <translation>Startzeiten</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>Wiederholen alle</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Ausgänge</translation>
    </message>
    <message>
        <source>No output selected</source>
        <translation>Kein Ausgang ausgewählt</translation>
    </message>
    <message>
        <source>Seasonal settings</source>
        <translation>Saisonale Einstellungen</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <source>Schedule name</source>
        <translation>Name des Zeitplans</translation>
    </message>
    <message>
        <source>Enter a schedule name</source>
        <translation>Geben Sie einen Namen für den Zeitplan ein</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Periodisch</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>We</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>Keine Startzeit ausgewählt</translation>
    </message>
    <message>
        <source>Add start time</source>
        <translation>Startzeit hinzufügen</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>No time ranges</source>
        <translation>Keine Zeiträume</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Add time range</source>
        <translation>Zeitraum hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>Ausgang hinzufügen</translation>
    </message>
    <message>
        <source>Resume after power loss</source>
        <translation>Nach Stromausfall fortsetzen</translation>
    </message>
    <message>
        <source>Run a missed schedule or continue an interrupted one after a short outage.</source>
        <translation>Nach einem kurzen Ausfall einen verpassten Zeitplan ausführen oder einen unterbrochenen fortsetzen.</translation>
    </message>
    <message>
        <source>Enabled %1</source>
        <translation>Aktiviert %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Adjusts watering durations seasonally</source>
        <translation>Passt die Bewässerungsdauer saisonal an</translation>
    </message>
    <message>
        <source>Use base durations year-round</source>
        <translation>Ganzjährig die Grunddauer verwenden</translation>
    </message>
    <message>
        <source>No sensor conditions</source>
        <translation>Keine Sensorbedingungen</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>mindestens</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>weniger als</translation>
    </message>
    <message>
        <source>Add sensor condition</source>
        <translation>Sensorbedingung hinzufügen</translation>
    </message>
    <message>
        <source>You can select at most 5 start times</source>
        <translation>Sie können höchstens 5 Startzeiten wählen</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>End time must be after start time</source>
        <translation>Die Endzeit muss nach der Startzeit liegen</translation>
    </message>
    <message>
        <source>All outputs are already added.</source>
        <translation>Alle Ausgänge sind bereits hinzugefügt.</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang wählen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this output?</source>
        <translation>Möchten Sie diesen Ausgang wirklich löschen?</translation>
    </message>
    <message>
        <source>No more sensors available.</source>
        <translation>Keine weiteren Sensoren verfügbar.</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>Sensor wählen</translation>
    </message>
    <message>
        <source>Select condition</source>
        <translation>Bedingung wählen</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>Tage wählen</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>Ältere v0-Geräte benötigen genau eine wöchentliche Startzeit.</translation>
    </message>
</context>
<context>
    <name>SchedHomeV</name>
    <message>
        <source>Schedules</source>
        <translation>Zeitpläne</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>No schedules yet</source>
        <translation>Noch keine Zeitpläne</translation>
    </message>
    <message>
        <source>Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval.</source>
        <translation>Erstellen Sie einen Zeitplan, um Ausgänge zu den gewählten Zeiten zu schalten: täglich, wöchentlich oder in einem eigenen Intervall.</translation>
    </message>
    <message>
        <source>Create your first schedule</source>
        <translation>Ersten Zeitplan erstellen</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the schedules saved on this device.</source>
        <translation>Die auf diesem Gerät gespeicherten Zeitpläne konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>A new schedule could replace one of them, so adding waits until they are read.</source>
        <translation>Ein neuer Zeitplan könnte einen davon ersetzen, daher wartet das Hinzufügen, bis sie gelesen sind.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>At most %1 schedules can be created</source>
        <translation>Es können höchstens %1 Zeitpläne erstellt werden</translation>
    </message>
    <message>
        <source>Run this schedule now?</source>
        <translation>Diesen Zeitplan jetzt ausführen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this schedule?</source>
        <translation>Möchten Sie diesen Zeitplan wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>SchedOutputEditV</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Wait %1 after schedule starts</source>
        <translation>%1 nach dem Start des Zeitplans warten</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>%1 %2schalten</translation>
    </message>
    <message>
        <source>Keep it %1 for %2</source>
        <translation>%2 lang %1 lassen</translation>
    </message>
    <message>
        <source>Then turn it %1</source>
        <translation>Dann %1schalten</translation>
    </message>
    <message>
        <source>Leave it %1 until another command changes it</source>
        <translation>%1 lassen, bis ein anderer Befehl es ändert</translation>
    </message>
    <message>
        <source>When this schedule runs</source>
        <translation>Wenn dieser Zeitplan läuft</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Zeitablauf</translation>
    </message>
    <message>
        <source>Command duration</source>
        <translation>Befehlsdauer</translation>
    </message>
    <message>
        <source>How long the command stays applied</source>
        <translation>Wie lange der Befehl angewendet bleibt</translation>
    </message>
    <message>
        <source>Command delay</source>
        <translation>Befehlsverzögerung</translation>
    </message>
    <message>
        <source>Wait after the schedule starts, before applying this output command</source>
        <translation>Wartezeit nach dem Start des Zeitplans, bevor dieser Ausgangsbefehl angewendet wird</translation>
    </message>
    <message>
        <source>Duration is zero</source>
        <translation>Die Dauer ist null</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Action when activated</source>
        <translation>Aktion bei Aktivierung</translation>
    </message>
    <message>
        <source>Active duration</source>
        <translation>Aktive Dauer</translation>
    </message>
</context>
<context>
    <name>ScheduleCard</name>
    <message>
        <source>Run once</source>
        <translation>Einmal ausführen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Runs of this schedule are not reported: its name is too long for this device&apos;s firmware. Shorten the name.</source>
        <translation>Ausführungen dieses Zeitplans werden nicht gemeldet: Sein Name ist für die Firmware dieses Geräts zu lang. Kürzen Sie den Namen.</translation>
    </message>
</context>
<context>
    <name>ScheduleClockActions</name>
    <message>
        <source>Connect to the same Wi-Fi as the device to sync its clock.</source>
        <translation>Verbinden Sie sich mit demselben WLAN wie das Gerät, um seine Uhr zu synchronisieren.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>Gerätezeit mit der Uhrzeit des Telefons einstellen?</translation>
    </message>
    <message>
        <source>Device clock updated</source>
        <translation>Geräteuhr aktualisiert</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>Zeit konnte nicht eingestellt werden</translation>
    </message>
</context>
<context>
    <name>ScheduleClockStrip</name>
    <message>
        <source>Device time is not set</source>
        <translation>Die Gerätezeit ist nicht eingestellt</translation>
    </message>
    <message>
        <source>Schedules will not run until the device clock is set.</source>
        <translation>Zeitpläne laufen erst, wenn die Geräteuhr eingestellt ist.</translation>
    </message>
    <message>
        <source>Device clock is %1 fast</source>
        <translation>Die Geräteuhr geht %1 vor</translation>
    </message>
    <message>
        <source>Device clock is %1 slow</source>
        <translation>Die Geräteuhr geht %1 nach</translation>
    </message>
    <message>
        <source>Schedules will run based on the device clock.</source>
        <translation>Zeitpläne laufen nach der Geräteuhr.</translation>
    </message>
    <message>
        <source>Device time needs checking</source>
        <translation>Die Gerätezeit muss geprüft werden</translation>
    </message>
    <message>
        <source>The last clock reading is too old to predict the next run.</source>
        <translation>Die letzte Uhrzeitmeldung ist zu alt, um die nächste Ausführung vorherzusagen.</translation>
    </message>
    <message>
        <source>Device time is unavailable</source>
        <translation>Die Gerätezeit ist nicht verfügbar</translation>
    </message>
    <message>
        <source>This device has not reported a usable clock reading.</source>
        <translation>Dieses Gerät hat keine verwendbare Uhrzeit gemeldet.</translation>
    </message>
    <message>
        <source>Device time zone is unavailable</source>
        <translation>Die Zeitzone des Geräts ist nicht verfügbar</translation>
    </message>
    <message>
        <source>The device has not reported the time zone needed to predict scheduled runs.</source>
        <translation>Das Gerät hat die Zeitzone nicht gemeldet, die zur Vorhersage der Ausführungen nötig ist.</translation>
    </message>
    <message>
        <source>Device and phone use different time zones</source>
        <translation>Gerät und Telefon nutzen verschiedene Zeitzonen</translation>
    </message>
    <message>
        <source>Schedules use device time (%1); your phone uses %2.</source>
        <translation>Zeitpläne nutzen die Gerätezeit (%1); Ihr Telefon nutzt %2.</translation>
    </message>
    <message>
        <source>Sync clock</source>
        <translation>Uhr synchronisieren</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Erneut prüfen</translation>
    </message>
</context>
<context>
    <name>ScheduleDateDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>ScheduleM</name>
    <message>
        <source>Select times</source>
        <translation>Zeiten wählen</translation>
    </message>
    <message>
        <source>Sa</source>
        <comment>weekday</comment>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Su</source>
        <comment>weekday</comment>
        <translation>So</translation>
    </message>
    <message>
        <source>Mo</source>
        <comment>weekday</comment>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tu</source>
        <comment>weekday</comment>
        <translation>Di</translation>
    </message>
    <message>
        <source>We</source>
        <comment>weekday</comment>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Th</source>
        <comment>weekday</comment>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fr</source>
        <comment>weekday</comment>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>Tage wählen</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n Sekunden</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n day</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tag</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n Tage</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunde</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%n Stunden</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minute</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minuten</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunde</numerusform>
        </translation>
    </message>
    <message>
        <source>and</source>
        <translation>und</translation>
    </message>
    <message>
        <source>This device cannot keep a step with a duration of 0: set its duration or remove it.</source>
        <translation>Dieses Gerät kann keinen Schritt mit der Dauer 0 speichern: Legen Sie seine Dauer fest oder entfernen Sie ihn.</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>Ältere v0-Geräte benötigen genau eine wöchentliche Startzeit.</translation>
    </message>
    <message>
        <source>This device cannot keep time ranges: remove them to save.</source>
        <translation>Dieses Gerät kann keine Zeitbereiche speichern: Entfernen Sie sie zum Speichern.</translation>
    </message>
    <message>
        <source>This device cannot keep sensor conditions: remove them to save.</source>
        <translation>Dieses Gerät kann keine Sensorbedingungen speichern: Entfernen Sie sie zum Speichern.</translation>
    </message>
    <message>
        <source>This device cannot resume a schedule after a power loss: turn that option off to save.</source>
        <translation>Dieses Gerät kann einen Zeitplan nach einem Stromausfall nicht fortsetzen: Schalten Sie diese Option zum Speichern aus.</translation>
    </message>
</context>
<context>
    <name>ScheduleTexts</name>
    <message>
        <source>Schedule %1</source>
        <translation>Zeitplan %1</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Periodisch</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>No run matches the current time windows</source>
        <translation>Keine Ausführung passt zu den aktuellen Zeitfenstern</translation>
    </message>
    <message>
        <source>Schedule setup is incomplete</source>
        <translation>Die Einrichtung des Zeitplans ist unvollständig</translation>
    </message>
    <message>
        <source>Next run unavailable</source>
        <translation>Nächste Ausführung nicht verfügbar</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Next run: %1 at %2</source>
        <translation>Nächste Ausführung: %1 um %2</translation>
    </message>
    <message>
        <source>Next scheduled time: %1 at %2</source>
        <translation>Nächste geplante Zeit: %1 um %2</translation>
    </message>
    <message>
        <source>Set for %1 device time</source>
        <translation>Eingestellt auf %1 Gerätezeit</translation>
    </message>
    <message>
        <source>in %1</source>
        <extracomment>How long until the next run; Persian puts its word for &quot;more&quot; after the time, Arabic its word for &quot;within&quot; before it.</extracomment>
        <translation>in %1</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>Keine Startzeit gewählt</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>Alle %1</translation>
    </message>
    <message>
        <source>%1 Output</source>
        <translation>%1 Ausgang</translation>
    </message>
    <message>
        <source>%1 Outputs</source>
        <translation>%1 Ausgänge</translation>
    </message>
</context>
<context>
    <name>ScheduleTimelinePreview</name>
    <message>
        <source>Timing</source>
        <translation>Zeitablauf</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
</context>
<context>
    <name>ScreenRoutes</name>
    <message>
        <source>This page could not be opened</source>
        <translation>Diese Seite konnte nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>SeasonalAdjustDialog</name>
    <message>
        <source>Seasonal settings</source>
        <translation>Saisonale Einstellungen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Enabled %1</source>
        <translation>Aktiviert %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Times will be adjusted according to the entered percentage</source>
        <translation>Die Zeiten werden gemäß dem eingegebenen Prozentsatz angepasst</translation>
    </message>
    <message>
        <source>Times will be applied without changes</source>
        <translation>Die Zeiten werden unverändert angewendet</translation>
    </message>
</context>
<context>
    <name>SecurityEntries</name>
    <message>
        <source>Connect to the module on the local network to save these entries.</source>
        <translation>Verbinden Sie sich im lokalen Netzwerk mit dem Modul, um diese Einträge zu speichern.</translation>
    </message>
    <message>
        <source>This entry has changed on the module. Open the list again to edit it.</source>
        <translation>Dieser Eintrag hat sich auf dem Modul geändert. Öffnen Sie die Liste erneut, um ihn zu bearbeiten.</translation>
    </message>
</context>
<context>
    <name>SelectWiredInputDialog</name>
    <message>
        <source>Select input</source>
        <translation>Eingang auswählen</translation>
    </message>
    <message>
        <source>Select which wired input to use for this sensor</source>
        <translation>Wählen Sie den Kabeleingang für diesen Sensor</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
<context>
    <name>SensorCardUtils</name>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Liters</source>
        <translation>Liter</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>Wasserstand</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
</context>
<context>
    <name>SensorRenderer</name>
    <message>
        <source>Virtual sensor settings</source>
        <translation>Einstellungen des virtuellen Sensors</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>Temperatur &amp; Luftfeuchte</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchte</translation>
    </message>
</context>
<context>
    <name>SensorState2</name>
    <message>
        <source>Remote Err</source>
        <translation>Fernfehler</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>Platinenfehler</translation>
    </message>
</context>
<context>
    <name>SensorTypeDialog</name>
    <message>
        <source>Input type</source>
        <translation>Eingangsart</translation>
    </message>
    <message>
        <source>Choose the type of sensor you want to add</source>
        <translation>Wählen Sie die Art des Sensors, den Sie hinzufügen möchten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SensorType_t</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>Temperatur &amp; Luftfeuchtigkeit</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchtigkeit</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>Liter</translation>
    </message>
    <message>
        <source>Signal power</source>
        <translation>pw</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>Durchfluss</translation>
    </message>
    <message>
        <source>Meter reading</source>
        <translation>Zählerstand</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
</context>
<context>
    <name>SettingsChoiceSheet</name>
    <message>
        <source>Error saving changes</source>
        <translation>Fehler beim Speichern der Änderungen</translation>
    </message>
</context>
<context>
    <name>SettingsV</name>
    <message>
        <source>Dark mode</source>
        <translation>Dunkler Modus</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Heller Modus</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Aussehen</translation>
    </message>
    <message>
        <source>App protection</source>
        <translation>App-Schutz</translation>
    </message>
    <message>
        <source>About the new home</source>
        <translation>Über die neue Startseite</translation>
    </message>
    <message>
        <source>What changed and how to use it</source>
        <translation>Was sich geändert hat und wie man sie nutzt</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Standorte</translation>
    </message>
    <message>
        <source>Group modules by home, workplace, customer, or any location. This is optional and works offline.</source>
        <translation>Gruppieren Sie Module nach Zuhause, Arbeitsplatz, Kunde oder einem beliebigen Standort. Dies ist optional und funktioniert offline.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Zuhause</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Account management</source>
        <translation>Kontoverwaltung</translation>
    </message>
    <message>
        <source>View sign-in details and account deletion options</source>
        <translation>Anmeldedaten und Optionen zum Löschen des Kontos anzeigen</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>About app</source>
        <translation>Über die App</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>© IVRA. All rights reserved.</source>
        <translation>© IVRA. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>ShareWithV</name>
    <message>
        <source>Withdraw invite</source>
        <translation>Einladung zurückziehen</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Ownership offer · waiting for acceptance</source>
        <translation>Eigentumsangebot · wartet auf Annahme</translation>
    </message>
    <message>
        <source>Waiting for acceptance</source>
        <translation>Wartet auf Annahme</translation>
    </message>
    <message>
        <source>Share with new user</source>
        <translation>Mit neuem Benutzer teilen</translation>
    </message>
    <message>
        <source>Share with</source>
        <translation>Geteilt mit</translation>
    </message>
    <message>
        <source>Transfer ownership</source>
        <translation>Eigentum übertragen</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Invite sent to %1. They get access once they accept it in the app.</source>
        <translation>Einladung an %1 gesendet. Der Zugriff gilt, sobald sie in der App angenommen wird.</translation>
    </message>
    <message>
        <source>Module successfully shared. Restart the module to apply changes.</source>
        <translation>Modul erfolgreich geteilt. Starten Sie das Modul neu, um die Änderungen zu übernehmen.</translation>
    </message>
    <message>
        <source>After transfer, only the new owner can access this device. Are you sure?</source>
        <translation>Nach der Übertragung hat nur der neue Eigentümer Zugriff auf dieses Gerät. Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Ownership offer sent to %1. The device stays yours until they accept it in the app.</source>
        <translation>Eigentumsangebot an %1 gesendet. Das Gerät bleibt Ihres, bis das Angebot in der App angenommen wird.</translation>
    </message>
    <message>
        <source>Transfer requested; reopen Sharing to check.</source>
        <translation>Übertragung angefordert; öffnen Sie „Teilen“ erneut, um es zu prüfen.</translation>
    </message>
    <message>
        <source>Ownership transferred.</source>
        <translation>Eigentum übertragen.</translation>
    </message>
    <message>
        <source>Withdraw the invite to %1?</source>
        <translation>Einladung an %1 zurückziehen?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove access for %1?</source>
        <translation>Möchten Sie den Zugriff für %1 wirklich entfernen?</translation>
    </message>
</context>
<context>
    <name>SimUserDialog</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>SIM-Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Up to 15 letters (7 Persian letters)</source>
        <translation>Bis zu 15 Zeichen (7 persische Zeichen)</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Bitte geben Sie die Telefonnummer ein</translation>
    </message>
</context>
<context>
    <name>SimUsersV</name>
    <message>
        <source>SIM users</source>
        <translation>SIM-Benutzer</translation>
    </message>
    <message>
        <source>Error fetching data</source>
        <translation>Fehler beim Abrufen der Daten</translation>
    </message>
    <message>
        <source>Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card.</source>
        <translation>Die hier aufgeführten Nummern können das Gerät per SMS steuern und erhalten die Meldungen, die es von seiner SIM-Karte sendet.</translation>
    </message>
    <message>
        <source>No SIM users yet</source>
        <translation>Noch keine SIM-Benutzer</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>SIM-Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>Um diese Einstellung zu ändern, verbinden Sie sich mit dem lokalen WLAN des Geräts</translation>
    </message>
    <message>
        <source>A device keeps up to 8 SIM users. Delete one to add another.</source>
        <translation>Ein Gerät speichert bis zu 8 SIM-Nutzer. Löschen Sie einen, um einen weiteren hinzuzufügen.</translation>
    </message>
    <message>
        <source>Remove SIM user %1?</source>
        <translation>SIM-Benutzer %1 entfernen?</translation>
    </message>
    <message>
        <source>This phone number is already added</source>
        <translation>Diese Telefonnummer ist bereits hinzugefügt</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
</context>
<context>
    <name>SpecialModeDialog</name>
    <message>
        <source>%1 mode active</source>
        <translation>%1-Modus aktiv</translation>
    </message>
    <message>
        <source>Use real devices on your local Wi-Fi without SMS sign-in. Device passwords still apply. Cloud access requires a signed-in account.</source>
        <translation>Nutzen Sie echte Geräte in Ihrem lokalen WLAN ohne SMS-Anmeldung. Gerätepasswörter gelten weiterhin. Cloud-Zugriff erfordert ein angemeldetes Konto.</translation>
    </message>
    <message>
        <source>You are currently in %1 mode.</source>
        <translation>Sie befinden sich derzeit im %1-Modus.</translation>
    </message>
    <message>
        <source>To enable cloud features:</source>
        <translation>Um Cloud-Funktionen zu aktivieren:</translation>
    </message>
    <message>
        <source>Remote access from anywhere</source>
        <translation>Fernzugriff von überall</translation>
    </message>
    <message>
        <source>Schedule synchronization</source>
        <translation>Synchronisierung der Zeitpläne</translation>
    </message>
    <message>
        <source>Push notifications</source>
        <translation>Push-Benachrichtigungen</translation>
    </message>
    <message>
        <source>Event history</source>
        <translation>Ereignisverlauf</translation>
    </message>
    <message>
        <source>Sign in with your phone number to unlock all features.</source>
        <translation>Melden Sie sich mit Ihrer Telefonnummer an, um alle Funktionen freizuschalten.</translation>
    </message>
    <message>
        <source>Stay in %1</source>
        <translation>Im %1-Modus bleiben</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
</context>
<context>
    <name>StartupFailure</name>
    <message>
        <source>IVRA could not start</source>
        <translation>IVRA konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Force-close and reopen the app. If this screen returns, send a screenshot to support.</source>
        <translation>Beenden Sie die App vollständig und öffnen Sie sie erneut. Erscheint dieser Bildschirm wieder, senden Sie einen Screenshot an den Support.</translation>
    </message>
    <message>
        <source>Copy diagnostic details</source>
        <translation>Diagnosedetails kopieren</translation>
    </message>
</context>
<context>
    <name>StartupProgress</name>
    <message>
        <source>Starting IVRA…</source>
        <translation>IVRA wird gestartet…</translation>
    </message>
</context>
<context>
    <name>SupportDiagnosticsConsentTile</name>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; recent app, packet, command, and connection logs; and account-setup outcomes from the last seven days. A report from the level meter check also carries short sensor signal recordings. Credentials and raw packet contents are removed.</source>
        <translation>Enthält App- und Plattformdetails; Konfiguration, Zustand und Telemetrie aller bekannten Geräte; aktuelle App-, Paket-, Befehls- und Verbindungsprotokolle. Ein Bericht aus der Füllstandsmesser-Prüfung enthält außerdem kurze Aufzeichnungen des Sensorsignals. Zugangsdaten und rohe Paketinhalte werden entfernt.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>Diagnosedaten mit dem Support teilen</translation>
    </message>
</context>
<context>
    <name>SupportEmojiPicker</name>
    <message>
        <source>Choose an emoji</source>
        <translation>Emoji auswählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SupportEmojiPickerButton</name>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
</context>
<context>
    <name>SupportHubV</name>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>How can we help?</source>
        <translation>Wie können wir helfen?</translation>
    </message>
    <message>
        <source>Ask a question or report a problem, then follow the conversation here.</source>
        <translation>Stellen Sie eine Frage oder melden Sie ein Problem und verfolgen Sie die Unterhaltung hier.</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>Hilfe anfordern</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>Ihre Nachricht wird zu einer Supportanfrage, zu der Sie jederzeit zurückkehren können.</translation>
    </message>
    <message>
        <source>Active requests</source>
        <translation>Aktive Anfragen</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>Wartet auf Sie</translation>
    </message>
    <message>
        <source>My requests</source>
        <translation>Meine Anfragen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>Der Support ist nicht erreichbar</translation>
    </message>
    <message>
        <source>We could not connect to support. Please try again shortly.</source>
        <translation>Wir konnten den Support nicht erreichen. Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>No requests yet</source>
        <translation>Noch keine Anfragen</translation>
    </message>
    <message>
        <source>Your support conversations will stay here.</source>
        <translation>Ihre Support-Unterhaltungen bleiben hier.</translation>
    </message>
</context>
<context>
    <name>SupportMessageBubble</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Copy full message</source>
        <translation>Vollständige Nachricht kopieren</translation>
    </message>
    <message>
        <source>More attachments of this message are listed under Attachments.</source>
        <translation>Weitere Anhänge dieser Nachricht stehen unter Anhänge.</translation>
    </message>
</context>
<context>
    <name>SupportSnapshotDialog</name>
    <message>
        <source>Send updated diagnostics</source>
        <translation>Aktuelle Diagnosedaten senden</translation>
    </message>
    <message>
        <source>Try the action that had the problem, then send updated information here. It will be added to this conversation.</source>
        <translation>Probieren Sie die Aktion mit dem Problem erneut und senden Sie dann hier aktuelle Informationen. Sie werden diesem Gespräch hinzugefügt.</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>Zugehöriges Gerät (optional)</translation>
    </message>
    <message>
        <source>How is it working now?</source>
        <translation>Wie funktioniert es jetzt?</translation>
    </message>
    <message>
        <source>The problem still happens</source>
        <translation>Das Problem tritt weiterhin auf</translation>
    </message>
    <message>
        <source>It is working now</source>
        <translation>Es funktioniert jetzt</translation>
    </message>
    <message>
        <source>I haven’t tested again</source>
        <translation>Ich habe es nicht erneut getestet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>Kein Gerät ausgewählt</translation>
    </message>
</context>
<context>
    <name>SupportTexts</name>
    <message>
        <source>Received</source>
        <translation>Eingegangen</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>In Bearbeitung</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>Wartet auf Sie</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>Gelöst</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <source>Account and access</source>
        <translation>Konto und Zugang</translation>
    </message>
    <message>
        <source>App or website</source>
        <translation>App oder Website</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Device problem</source>
        <translation>Geräteproblem</translation>
    </message>
    <message>
        <source>General help</source>
        <translation>Allgemeine Hilfe</translation>
    </message>
</context>
<context>
    <name>SupportTicketV</name>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Issue resolved?</source>
        <translation>Problem gelöst?</translation>
    </message>
    <message>
        <source>Mark solved</source>
        <translation>Als gelöst markieren</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>Der Support ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Support requested updated device information</source>
        <translation>Der Support hat aktuelle Geräteinformationen angefordert</translation>
    </message>
    <message>
        <source>Complete the requested checks, then send the updated device information.</source>
        <translation>Führen Sie die angeforderten Prüfungen durch und senden Sie dann die aktuellen Geräteinformationen.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>Diagnosedaten mit dem Support teilen</translation>
    </message>
    <message>
        <source>Diagnostic updates</source>
        <translation>Diagnose-Aktualisierungen</translation>
    </message>
    <message>
        <source>Try the action that had the problem, then send updated information here. It will be added to this conversation.</source>
        <translation>Probieren Sie die Aktion mit dem Problem erneut und senden Sie dann hier aktuelle Informationen. Sie werden diesem Gespräch hinzugefügt.</translation>
    </message>
    <message>
        <source>Latest diagnostics captured: </source>
        <translation>Zuletzt erfasste Diagnosedaten: </translation>
    </message>
    <message>
        <source>Send updated diagnostics</source>
        <translation>Aktuelle Diagnosedaten senden</translation>
    </message>
    <message>
        <source>The last upload has not been confirmed. Send again will retry the same captured information.</source>
        <translation>Der letzte Upload wurde nicht bestätigt. Erneutes Senden versucht dieselben erfassten Informationen noch einmal.</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>Supportanfrage erstellt</translation>
    </message>
    <message>
        <source>The support team is waiting for your reply.</source>
        <translation>Das Support-Team wartet auf Ihre Antwort.</translation>
    </message>
    <message>
        <source>Reopen request</source>
        <translation>Anfrage wieder öffnen</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Unterhaltung</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Sie</translation>
    </message>
    <message>
        <source>Ivra support</source>
        <translation>Ivra-Support</translation>
    </message>
    <message>
        <source>Sending a new reply will reopen this request.</source>
        <translation>Eine neue Antwort öffnet diese Anfrage wieder.</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>Write your reply…</source>
        <translation>Schreiben Sie Ihre Antwort…</translation>
    </message>
    <message>
        <source>Send reply</source>
        <translation>Antwort senden</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>No screenshots or documents attached.</source>
        <translation>Keine Screenshots oder Dokumente angehängt.</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>Nachricht löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete this message from your conversation?</source>
        <translation>Diese Nachricht aus Ihrer Unterhaltung löschen?</translation>
    </message>
    <message>
        <source>This attachment is larger than 20 MB and cannot be downloaded.</source>
        <translation>Dieser Anhang ist größer als 20 MB und kann nicht heruntergeladen werden.</translation>
    </message>
    <message>
        <source>Updated device information sent</source>
        <translation>Aktuelle Geräteinformationen gesendet</translation>
    </message>
</context>
<context>
    <name>TextDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>UpdateNoticeSheet</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>It opens on the device you used last, with its controls on the screen.</source>
        <translation>Sie öffnet sich auf dem zuletzt genutzten Gerät, mit dessen Bedienelementen auf dem Bildschirm.</translation>
    </message>
    <message>
        <source>Swipe the page sideways to move to the next device (on a wide screen, use the arrows beside the card).</source>
        <translation>Wischen Sie die Seite zur Seite, um zum nächsten Gerät zu wechseln (auf einem breiten Bildschirm mit den Pfeilen neben der Karte).</translation>
    </message>
    <message>
        <source>Tap the device card at the bottom to choose another device, or to open its schedules, If-Then rules, scenes and history.</source>
        <translation>Tippen Sie unten auf die Gerätekarte, um ein anderes Gerät zu wählen oder seine Zeitpläne, Wenn-Dann-Regeln, Szenen und den Verlauf zu öffnen.</translation>
    </message>
    <message>
        <source>The gear on the card opens the device&apos;s settings.</source>
        <translation>Das Zahnrad auf der Karte öffnet die Geräteeinstellungen.</translation>
    </message>
    <message>
        <source>Prefer the list of all your devices? In the menu, turn on Settings &gt; Home &gt; Classic home. You can switch back at any time.</source>
        <translation>Lieber die Liste aller Geräte? Schalten Sie im Menü Einstellungen &gt; Startseite &gt; Klassische Startseite ein. Sie können jederzeit zurückwechseln.</translation>
    </message>
    <message>
        <source>Home has a new design</source>
        <translation>Die Startseite hat ein neues Design</translation>
    </message>
    <message>
        <source>The app now opens straight on a device, so its controls are always at hand.</source>
        <translation>Die App öffnet sich jetzt direkt auf einem Gerät, sodass seine Bedienelemente immer griffbereit sind.</translation>
    </message>
    <message>
        <source>Use classic home</source>
        <translation>Klassische Startseite verwenden</translation>
    </message>
</context>
<context>
    <name>UserNamePrompt</name>
    <message>
        <source>Enter a name or choose Not now.</source>
        <translation>Geben Sie einen Namen ein oder wählen Sie „Jetzt nicht“.</translation>
    </message>
</context>
<context>
    <name>UserNamePromptDialog</name>
    <message>
        <source>What should others call you?</source>
        <translation>Wie sollen andere Sie nennen?</translation>
    </message>
    <message>
        <source>This name will appear to people who share devices with you and in device activity.</source>
        <translation>Dieser Name wird Personen angezeigt, die Geräte mit Ihnen teilen, und im Geräteverlauf.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Jetzt nicht</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Wird gespeichert...</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>The link did not open</source>
        <translation>Der Link wurde nicht geöffnet</translation>
    </message>
    <message>
        <source>No browser opened this address. Copy it and open it in a browser:</source>
        <translation>Kein Browser hat diese Adresse geöffnet. Kopieren Sie sie und öffnen Sie sie in einem Browser:</translation>
    </message>
</context>
<context>
    <name>VirtualMode</name>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Linear bounce</source>
        <translation>Lineares Pendeln</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Sine-lite</source>
        <translation>Sinus (einfach)</translation>
    </message>
    <message>
        <source>Only changes when you set a runtime or saved value.</source>
        <translation>Ändert sich nur, wenn Sie einen Laufzeit- oder gespeicherten Wert setzen.</translation>
    </message>
    <message>
        <source>Moves by delta and bounces between low and high.</source>
        <translation>Bewegt sich um Delta und pendelt zwischen Tief und Hoch.</translation>
    </message>
    <message>
        <source>Toggles between low and high using the period.</source>
        <translation>Wechselt mit der Periode zwischen Tief und Hoch.</translation>
    </message>
    <message>
        <source>Cycles smoothly between low and high using a small firmware table.</source>
        <translation>Wechselt mit einer kleinen Firmware-Tabelle sanft zwischen Tief und Hoch.</translation>
    </message>
</context>
<context>
    <name>VirtualSensorSettingsV</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>Platinenfehler</translation>
    </message>
    <message>
        <source>NA</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Virtual sensor</source>
        <translation>Virtueller Sensor</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Delete sensor</source>
        <translation>Sensor löschen</translation>
    </message>
    <message>
        <source>Sensor %1 was not found.</source>
        <translation>Sensor %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Sensor %1 is not a virtual sensor.</source>
        <translation>Sensor %1 ist kein virtueller Sensor.</translation>
    </message>
    <message>
        <source>Could not reach the device</source>
        <translation>Das Gerät ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Runtime value applied.</source>
        <translation>Laufzeitwert übernommen.</translation>
    </message>
    <message>
        <source>Runtime values applied.</source>
        <translation>Laufzeitwerte übernommen.</translation>
    </message>
    <message>
        <source>%1 of %2 runtime values applied.</source>
        <translation>%1 von %2 Laufzeitwerten übernommen.</translation>
    </message>
    <message>
        <source>Virtual sensor saved.</source>
        <translation>Virtueller Sensor gespeichert.</translation>
    </message>
    <message>
        <source>Delete this virtual sensor?</source>
        <translation>Diesen virtuellen Sensor löschen?</translation>
    </message>
    <message>
        <source>Virtual sensor deleted.</source>
        <translation>Virtueller Sensor gelöscht.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Lokal</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Fern</translation>
    </message>
    <message>
        <source>Pulse error</source>
        <translation>Impulsfehler</translation>
    </message>
    <message>
        <source>Runtime flags</source>
        <translation>Laufzeit-Flags</translation>
    </message>
    <message>
        <source>Generated values</source>
        <translation>Erzeugte Werte</translation>
    </message>
    <message>
        <source>Add value</source>
        <translation>Wert hinzufügen</translation>
    </message>
    <message>
        <source>Apply runtime</source>
        <translation>Zur Laufzeit anwenden</translation>
    </message>
    <message>
        <source>Save definition</source>
        <translation>Definition speichern</translation>
    </message>
    <message>
        <source>Value %1</source>
        <translation>Wert %1</translation>
    </message>
    <message>
        <source>Apply this value at runtime</source>
        <translation>Diesen Wert zur Laufzeit anwenden</translation>
    </message>
    <message>
        <source>Remove value</source>
        <translation>Wert entfernen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Tief</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Periode</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>Rauschen</translation>
    </message>
</context>
<context>
    <name>WDeviceNotFound</name>
    <message>
        <source>No new devices found yet.</source>
        <translation>Noch keine neuen Geräte gefunden.</translation>
    </message>
    <message>
        <source>For faster connection, please check the following:</source>
        <translation>Für eine schnellere Verbindung prüfen Sie bitte Folgendes:</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>Telefon und Gerät sind mit demselben WLAN verbunden.</translation>
    </message>
    <message>
        <source>Turn off VPN temporarily.</source>
        <translation>Schalten Sie VPN vorübergehend aus.</translation>
    </message>
</context>
<context>
    <name>WLastUpdate</name>
    <message>
        <source>Updated %1</source>
        <translation>Aktualisiert %1</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>WNewDeviceCard</name>
    <message>
        <source>New device detected</source>
        <translation>Neues Gerät erkannt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>The device will not be added</source>
        <translation>Das Gerät wird nicht hinzugefügt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>You can change this later from the Devices page in the side menu.</source>
        <translation>Sie können dies später auf der Seite „Geräte“ im Seitenmenü ändern.</translation>
    </message>
</context>
<context>
    <name>WSS_ON_OFF</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>Alarmsirene</translation>
    </message>
</context>
<context>
    <name>WSceneCard</name>
    <message>
        <source>Scene %1</source>
        <translation>Szene %1</translation>
    </message>
</context>
<context>
    <name>WorkspaceControlsV</name>
    <message>
        <source>Outputs</source>
        <translation>Ausgänge</translation>
    </message>
    <message numerus="yes">
        <source>%n on</source>
        <translation>
            <numerusform>%n an</numerusform>
            <numerusform>%n an</numerusform>
        </translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>Manage scenes</source>
        <translation>Szenen verwalten</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Ungrouped</source>
        <translation>Ohne Gruppe</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>Gruppen verwalten</translation>
    </message>
    <message>
        <source>No controls or readings in this group.</source>
        <translation>Keine Steuerungen oder Messwerte in dieser Gruppe.</translation>
    </message>
    <message>
        <source>This device has no controls or readings yet.</source>
        <translation>Dieses Gerät hat noch keine Steuerungen oder Messwerte.</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
</context>
<context>
    <name>WorkspaceDeviceBar</name>
    <message>
        <source>Previous device</source>
        <translation>Vorheriges Gerät</translation>
    </message>
    <message>
        <source>Next device</source>
        <translation>Nächstes Gerät</translation>
    </message>
</context>
<context>
    <name>WorkspaceDeviceCard</name>
    <message>
        <source>Switch device</source>
        <translation>Gerät wechseln</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>WsHub</name>
    <message>
        <source>Network scan error: %1</source>
        <translation>Netzwerk-Scanfehler: %1</translation>
    </message>
    <message>
        <source>Configuration is not available from %1</source>
        <translation>Von %1 ist keine Konfiguration verfügbar</translation>
    </message>
    <message>
        <source>No configuration received from %1</source>
        <translation>Keine Konfiguration von %1 empfangen</translation>
    </message>
    <message>
        <source>The new IP belongs to another device (%1)</source>
        <translation>Die neue IP gehört zu einem anderen Gerät (%1)</translation>
    </message>
    <message>
        <source>IP %1 belongs to another device (%2)</source>
        <translation>IP %1 gehört zu einem anderen Gerät (%2)</translation>
    </message>
</context>
<context>
    <name>ZoneM</name>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source> min </source>
        <translation> Min. </translation>
    </message>
    <message>
        <source>After </source>
        <translation>Nach </translation>
    </message>
</context>
<context>
    <name>_ConnectivitySheet</name>
    <message>
        <source>GPRS is connected, but internet data is failing — often the SIM is out of credit or its data package has expired.</source>
        <translation>GPRS ist verbunden, aber die Internetdaten kommen nicht durch — oft ist das Guthaben der SIM aufgebraucht oder ihr Datenpaket abgelaufen.</translation>
    </message>
    <message>
        <source>The cellular modem is not responding.</source>
        <translation>Das Mobilfunkmodem antwortet nicht.</translation>
    </message>
    <message>
        <source>No SIM card is detected.</source>
        <translation>Es wurde keine SIM-Karte erkannt.</translation>
    </message>
    <message>
        <source>The SIM has no network coverage.</source>
        <translation>Die SIM-Karte hat keinen Netzempfang.</translation>
    </message>
    <message>
        <source>The SIM has signal but no data connection — usually credit or APN.</source>
        <translation>Die SIM-Karte hat Empfang, aber keine Datenverbindung — meist liegt es am Guthaben oder am APN.</translation>
    </message>
    <message>
        <source>The device cannot join its saved Wi-Fi network.</source>
        <translation>Das Gerät kann sich nicht mit seinem gespeicherten WLAN verbinden.</translation>
    </message>
    <message>
        <source>Connected over the internet</source>
        <translation>Über das Internet verbunden</translation>
    </message>
    <message>
        <source>Connected directly</source>
        <translation>Direkt verbunden</translation>
    </message>
    <message>
        <source>Reachable on this network only</source>
        <translation>Nur in diesem Netzwerk erreichbar</translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>Dieses Gerät ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.</source>
        <translation>Befehle laufen über die Cloud. Im selben WLAN wie das Gerät erhalten Sie eine schnellere, direkte Verbindung.</translation>
    </message>
    <message>
        <source>Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.</source>
        <translation>Ihr Telefon spricht über das lokale Netzwerk mit dem Gerät, den schnellsten Weg. Es ist auch über das Internet erreichbar.</translation>
    </message>
    <message>
        <source>The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.</source>
        <translation>Das Gerät ist nicht mit dem Internet verbunden. Sobald Sie dieses WLAN verlassen, können Sie es nicht mehr steuern.</translation>
    </message>
    <message>
        <source>Last reported: </source>
        <translation>Zuletzt gemeldet: </translation>
    </message>
    <message>
        <source>It is not answering over any connection.</source>
        <translation>Es antwortet über keine Verbindung.</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>Wi-Fi access point</source>
        <translation>WLAN-Zugangspunkt</translation>
    </message>
    <message>
        <source>Broadcasting its own setup network</source>
        <translation>Sendet sein eigenes Einrichtungsnetzwerk</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>Lokale Verbindung aktiv; diese ältere Firmware meldet das WLAN möglicherweise falsch</translation>
    </message>
    <message>
        <source>Saved network not joined</source>
        <translation>Nicht mit dem gespeicherten Netzwerk verbunden</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>Mobilfunk</translation>
    </message>
    <message>
        <source>No status reported yet</source>
        <translation>Noch kein Status gemeldet</translation>
    </message>
    <message>
        <source>Modem not responding</source>
        <translation>Modem antwortet nicht</translation>
    </message>
    <message>
        <source>No SIM card detected</source>
        <translation>Keine SIM-Karte erkannt</translation>
    </message>
    <message>
        <source>Searching for a network</source>
        <translation>Sucht ein Netz</translation>
    </message>
    <message>
        <source>Signal %1 · no data connection</source>
        <translation>Signal %1 · keine Datenverbindung</translation>
    </message>
    <message>
        <source>Data connected · %1 · roaming</source>
        <translation>Daten verbunden · %1 · Roaming</translation>
    </message>
    <message>
        <source>Data connected · %1</source>
        <translation>Daten verbunden · %1</translation>
    </message>
    <message>
        <source>This phone to the device</source>
        <translation>Dieses Telefon zum Gerät</translation>
    </message>
    <message>
        <source>Direct, over your local network</source>
        <translation>Direkt, über Ihr lokales Netzwerk</translation>
    </message>
    <message>
        <source>No direct connection right now</source>
        <translation>Zurzeit keine direkte Verbindung</translation>
    </message>
    <message>
        <source>The device to the internet</source>
        <translation>Das Gerät zum Internet</translation>
    </message>
    <message>
        <source>Connected — reachable from anywhere</source>
        <translation>Verbunden — von überall erreichbar</translation>
    </message>
    <message>
        <source>Not connected — no access from outside this network</source>
        <translation>Nicht verbunden — kein Zugriff von außerhalb dieses Netzwerks</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>Derzeit unbekannt</translation>
    </message>
    <message>
        <source>Turned off for this device</source>
        <translation>Für dieses Gerät ausgeschaltet</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>Modem</translation>
    </message>
    <message>
        <source>Responding</source>
        <translation>Antwortet</translation>
    </message>
    <message>
        <source>Not responding</source>
        <translation>Antwortet nicht</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>SIM-Karte</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Not detected</source>
        <translation>Nicht erkannt</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>Registered (roaming)</source>
        <translation>Eingebucht (Roaming)</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>Eingebucht</translation>
    </message>
    <message>
        <source>No coverage</source>
        <translation>Kein Empfang</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>Mobile Daten</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht verbunden</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Assigned</source>
        <translation>Zugewiesen</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>Nicht zugewiesen</translation>
    </message>
    <message>
        <source>Last reported %1</source>
        <translation>Zuletzt gemeldet %1</translation>
    </message>
    <message>
        <source>Last reported connections</source>
        <translation>Zuletzt gemeldete Verbindungen</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Reach</source>
        <translation>Erreichbarkeit</translation>
    </message>
    <message>
        <source>Cellular detail</source>
        <translation>Mobilfunk im Detail</translation>
    </message>
    <message>
        <source>Things to check</source>
        <translation>Das sollten Sie prüfen</translation>
    </message>
    <message>
        <source>Make sure the device is powered on.</source>
        <translation>Prüfen Sie, ob das Gerät eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Check the device’s Wi‑Fi or Ethernet connection.</source>
        <translation>Prüfen Sie die WLAN- oder Ethernet-Verbindung des Geräts.</translation>
    </message>
    <message>
        <source>Verify your phone has an active internet connection.</source>
        <translation>Prüfen Sie, ob Ihr Telefon mit dem Internet verbunden ist.</translation>
    </message>
    <message>
        <source>For direct control, connect your phone to the same Wi‑Fi network as the device.</source>
        <translation>Für die direkte Steuerung verbinden Sie Ihr Telefon mit demselben WLAN wie das Gerät.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Connected · %1 (%2)</source>
        <translation>Verbunden · %1 (%2)</translation>
    </message>
</context>
<context>
    <name>_DashboardItemTile</name>
    <message>
        <source>%1 is unreachable</source>
        <translation>%1 ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>_DeviceActions</name>
    <message>
        <source>Unreachable: these open once the device is back.</source>
        <translation>Nicht erreichbar: Diese öffnen sich, sobald das Gerät wieder da ist.</translation>
    </message>
</context>
<context>
    <name>_DeviceCard</name>
    <message>
        <source>Open device details</source>
        <translation>Gerätedetails öffnen</translation>
    </message>
    <message>
        <source>Collapse device information</source>
        <translation>Geräteinformationen einklappen</translation>
    </message>
    <message>
        <source>Expand device information</source>
        <translation>Geräteinformationen ausklappen</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>Hardware-Version</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>_HomeLocationAssignmentSheet</name>
    <message>
        <source>Assign locations</source>
        <translation>Orte zuordnen</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>Ort hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>Noch keine Orte</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>Ort erstellen</translation>
    </message>
</context>
<context>
    <name>_LargeMetric</name>
    <message>
        <source>Favorite</source>
        <translation>Favorit</translation>
    </message>
</context>
<context>
    <name>_LocationModulesSheet</name>
    <message>
        <source>Assign modules</source>
        <translation>Module zuordnen</translation>
    </message>
    <message>
        <source>Search by name, ID or type</source>
        <translation>Nach Name, ID oder Typ suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>No modules available</source>
        <translation>Keine Module verfügbar</translation>
    </message>
    <message>
        <source>No device matches &quot;%1&quot;.</source>
        <translation>Kein Gerät passt zu „%1“.</translation>
    </message>
</context>
<context>
    <name>_LocationNameDialog</name>
    <message>
        <source>Rename location</source>
        <translation>Ort umbenennen</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>Ort erstellen</translation>
    </message>
    <message>
        <source>Location name</source>
        <translation>Name des Ortes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>_ModuleCardHeader</name>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>_PendingEnrollmentCard</name>
    <message>
        <source>Account setup pending</source>
        <translation>Kontoeinrichtung ausstehend</translation>
    </message>
    <message>
        <source>Completing account setup</source>
        <translation>Kontoeinrichtung wird abgeschlossen</translation>
    </message>
    <message>
        <source>Device added to your account</source>
        <translation>Gerät zu Ihrem Konto hinzugefügt</translation>
    </message>
    <message>
        <source>Device account</source>
        <translation>Gerätekonto</translation>
    </message>
    <message>
        <source>Make sure your phone has internet, then return to the app. We will finish setup automatically. You can use local control in the meantime.</source>
        <translation>Stellen Sie sicher, dass Ihr Telefon Internet hat, und kehren Sie dann zur App zurück. Wir schließen die Einrichtung automatisch ab. In der Zwischenzeit können Sie die lokale Steuerung verwenden.</translation>
    </message>
    <message>
        <source>Checking device ownership and completing account setup…</source>
        <translation>Geräteeigentum wird geprüft und die Kontoeinrichtung abgeschlossen…</translation>
    </message>
    <message>
        <source>The device is linked to your account. Remote control will be available when the device connects to the internet.</source>
        <translation>Das Gerät ist mit Ihrem Konto verknüpft. Die Fernsteuerung ist verfügbar, sobald das Gerät mit dem Internet verbunden ist.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account and remains owned by another account.</source>
        <translation>Die Internetverbindung ist aktiviert. Dieses Gerät ist für Ihr Konto freigegeben und gehört weiterhin einem anderen Konto.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to another account, so it was not added to your account.</source>
        <translation>Die Internetverbindung ist aktiviert. Dieses Gerät gehört zu einem anderen Konto und wurde daher nicht zu Ihrem Konto hinzugefügt.</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but this device is not registered for account assignment. Please contact support.</source>
        <translation>Die Internetverbindung ist aktiviert, aber dieses Gerät ist nicht für die Kontozuordnung registriert. Bitte wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>Account setup could not be completed. Reconnect locally or scan the device’s QR code to try again. Contact support if this continues.</source>
        <translation>Die Kontoeinrichtung konnte nicht abgeschlossen werden. Verbinden Sie sich erneut lokal oder scannen Sie den QR-Code des Geräts, um es erneut zu versuchen. Wenden Sie sich an den Support, wenn das Problem weiterhin besteht.</translation>
    </message>
    <message>
        <source>Automatic setup expired. Reconnect locally or scan the device’s QR code to start again.</source>
        <translation>Die automatische Einrichtung ist abgelaufen. Verbinden Sie sich erneut lokal oder scannen Sie den QR-Code des Geräts, um neu zu beginnen.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>_ReactiveDashboardAlerts</name>
    <message>
        <source>Important alerts</source>
        <translation>Wichtige Warnungen</translation>
    </message>
</context>
<context>
    <name>_RoomNameDialog</name>
    <message>
        <source>Rename room</source>
        <translation>Raum umbenennen</translation>
    </message>
    <message>
        <source>Add room</source>
        <translation>Raum hinzufügen</translation>
    </message>
    <message>
        <source>Room name</source>
        <translation>Raumname</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>_RoomPanel</name>
    <message>
        <source>Room options</source>
        <translation>Raumoptionen</translation>
    </message>
    <message>
        <source>Rename room</source>
        <translation>Raum umbenennen</translation>
    </message>
    <message>
        <source>Delete room</source>
        <translation>Raum löschen</translation>
    </message>
    <message>
        <source>Room is empty</source>
        <translation>Raum ist leer</translation>
    </message>
    <message>
        <source>Add dashboard items to this room from the Add menu.</source>
        <translation>Fügen Sie diesem Raum über das Menü „Hinzufügen“ Dashboard-Elemente hinzu.</translation>
    </message>
</context>
<context>
    <name>_SceneChip</name>
    <message>
        <source>This scene has no id, so it cannot be run.</source>
        <translation>Diese Szene hat keine ID und kann nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Szene</translation>
    </message>
</context>
<context>
    <name>_SectionManagerTile</name>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten</translation>
    </message>
</context>
<context>
    <name>_SecurityModuleCard</name>
    <message>
        <source>Siren</source>
        <translation>Sirene</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>_UnreachableBadge</name>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>_UnreachablePill</name>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>_WaterModuleCard</name>
    <message>
        <source>Water level</source>
        <translation>Wasserstand</translation>
    </message>
    <message>
        <source>No water value is available yet.</source>
        <translation>Noch kein Wasserwert verfügbar.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>_WateringModuleCard</name>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>No watering schedules are configured.</source>
        <translation>Keine Bewässerungszeitpläne eingerichtet.</translation>
    </message>
</context>
<context>
    <name>_WorkspacePickerSheetState</name>
    <message>
        <source>Search by name, ID or type</source>
        <translation>Nach Name, ID oder Typ suchen</translation>
    </message>
    <message>
        <source>Location order</source>
        <translation>Ortsreihenfolge</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Online first</source>
        <translation>Online zuerst</translation>
    </message>
    <message>
        <source>Recently used</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Manage locations</source>
        <translation>Orte verwalten</translation>
    </message>
    <message>
        <source>No other devices here.</source>
        <translation>Hier gibt es keine anderen Geräte.</translation>
    </message>
    <message>
        <source>No device matches &quot;%1&quot;.</source>
        <translation>Kein Gerät passt zu „%1“.</translation>
    </message>
</context>
</TS>
