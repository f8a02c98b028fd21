<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>AppLocalizations</name>
    <message>
        <source>ID</source>
        <translation>المعرّف</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>مكالمة</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>غير متوفر</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>بانج-بانج</translation>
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
        <translation>تعذّر تشغيل IVRA</translation>
    </message>
    <message>
        <source>Force-close and reopen the app. If this screen returns, send a screenshot to support.</source>
        <translation>أغلق التطبيق نهائيًا ثم أعد فتحه. إذا ظهرت هذه الشاشة مجددًا، فأرسل لقطة شاشة إلى فريق الدعم.</translation>
    </message>
    <message>
        <source>Copy diagnostic details</source>
        <translation>نسخ تفاصيل التشخيص</translation>
    </message>
</context>
<context>
    <name>StartupProgress</name>
    <message>
        <source>Starting IVRA…</source>
        <translation>جارٍ تشغيل IVRA…</translation>
    </message>
</context>
</TS>
