<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa">
<context>
    <name>AppLocalizations</name>
    <message>
        <source>ID</source>
        <translation>شناسه</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>کد</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>نوع</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>وضعیت</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>تماس</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>بنگ-بنگ</translation>
    </message>
    <message>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <source> when the value is above %1</source>
        <translation>، وقتی مقدار بیشتر از %1 است</translation>
    </message>
    <message>
        <source> when the value is below %1</source>
        <translation>، وقتی مقدار کمتر از %1 است</translation>
    </message>
</context>
<context>
    <name>StartupFailure</name>
    <message>
        <source>IVRA could not start</source>
        <translation>برنامه ایورا راه‌اندازی نشد</translation>
    </message>
    <message>
        <source>Force-close and reopen the app. If this screen returns, send a screenshot to support.</source>
        <translation>برنامه را کاملاً ببندید و دوباره باز کنید. اگر این صفحه دوباره نمایش داده شد، از آن یک تصویر صفحه برای پشتیبانی بفرستید.</translation>
    </message>
    <message>
        <source>Copy diagnostic details</source>
        <translation>کپی جزئیات عیب‌یابی</translation>
    </message>
</context>
<context>
    <name>StartupProgress</name>
    <message>
        <source>Starting IVRA…</source>
        <translation>در حال راه‌اندازی ایورا…</translation>
    </message>
</context>
</TS>
