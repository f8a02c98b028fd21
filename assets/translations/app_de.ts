<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
</TS>
