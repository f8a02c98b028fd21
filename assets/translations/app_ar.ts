<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>ACEditV</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Turn the output on and off</source>
        <translation>تشغيل المخرج وإيقافه</translation>
    </message>
    <message>
        <source>Turn %1 on and off</source>
        <translation>تشغيل %1 وإيقافه</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Controller Type</source>
        <translation>نوع المتحكم</translation>
    </message>
    <message>
        <source>Measured value</source>
        <translation>القيمة المقاسة</translation>
    </message>
    <message>
        <source>Select measured value</source>
        <translation>اختر القيمة المقاسة</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر المخرج</translation>
    </message>
    <message>
        <source>Thresholds</source>
        <translation>العتبات</translation>
    </message>
    <message>
        <source>Lower threshold</source>
        <translation>العتبة الدنيا</translation>
    </message>
    <message>
        <source>Upper threshold</source>
        <translation>العتبة العليا</translation>
    </message>
    <message>
        <source>ON when the value is below %1</source>
        <translation>تشغيل عندما تكون القيمة أقل من %1</translation>
    </message>
    <message>
        <source>OFF when the value is above %1</source>
        <translation>إيقاف عندما تكون القيمة أعلى من %1</translation>
    </message>
    <message>
        <source>ON when the value is above %1</source>
        <translation>تشغيل عندما تكون القيمة أعلى من %1</translation>
    </message>
    <message>
        <source>OFF when the value is below %1</source>
        <translation>إيقاف عندما تكون القيمة أقل من %1</translation>
    </message>
    <message>
        <source>Sensor filtering</source>
        <translation>ترشيح المستشعر</translation>
    </message>
    <message>
        <source>Stable time</source>
        <translation>زمن الاستقرار</translation>
    </message>
    <message>
        <source>The sensor condition must stay true before ACS acts. 0 disables this wait.</source>
        <translation>يجب أن يبقى شرط المستشعر محققًا قبل أن يعمل المتحكم. ٠ يلغي هذا الانتظار.</translation>
    </message>
    <message>
        <source>Fail-safe</source>
        <translation>الحماية عند الأعطال</translation>
    </message>
    <message>
        <source>On sensor error</source>
        <translation>عند خطأ المستشعر</translation>
    </message>
    <message>
        <source>When the sensor has no valid reading for 30 seconds, or the stable time if longer.</source>
        <translation>عندما لا يكون للمستشعر قراءة صالحة لمدة 30 ثانية، أو لمدة الثبات إن كانت أطول.</translation>
    </message>
    <message>
        <source>Maximum ON time</source>
        <translation>أقصى مدة تشغيل</translation>
    </message>
    <message>
        <source>If the output stays on longer, the controller turns it off. It turns it on again only after the value has come back between the thresholds.</source>
        <translation>إذا بقي المخرج يعمل مدة أطول، يوقفه المتحكم. ولا يشغله مرة أخرى إلا بعد أن تعود القيمة إلى ما بين الحدين.</translation>
    </message>
    <message>
        <source>Controller Name</source>
        <translation>اسم المتحكم</translation>
    </message>
    <message>
        <source>Turn the output off (recommended)</source>
        <translation>إيقاف المخرج (موصى به)</translation>
    </message>
    <message>
        <source>Turn the output on</source>
        <translation>تشغيل المخرج</translation>
    </message>
    <message>
        <source>Leave the output as it is</source>
        <translation>ترك المخرج كما هو</translation>
    </message>
    <message>
        <source>Controller name cannot be empty</source>
        <translation>لا يمكن أن يكون اسم المتحكم فارغًا</translation>
    </message>
    <message>
        <source>Sensor not selected</source>
        <translation>لم يتم اختيار مستشعر</translation>
    </message>
    <message>
        <source>Enter the lower threshold</source>
        <translation>أدخل الحد الأدنى</translation>
    </message>
    <message>
        <source>Enter the upper threshold</source>
        <translation>أدخل الحد الأعلى</translation>
    </message>
    <message>
        <source>The lower threshold must be less than the upper threshold</source>
        <translation>يجب أن يكون الحد الأدنى أقل من الحد الأعلى</translation>
    </message>
    <message>
        <source>Stable time cannot be negative</source>
        <translation>لا يمكن أن تكون مدة الثبات سالبة</translation>
    </message>
</context>
<context>
    <name>AC_t</name>
    <message>
        <source>N/A</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>تشغيل/إيقاف</translation>
    </message>
</context>
<context>
    <name>ACsV</name>
    <message>
        <source>Advanced controllers</source>
        <translation>المتحكمات المتقدمة</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the controllers saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>تعذرت قراءة المتحكمات المحفوظة على هذا الجهاز. قد يحل متحكم جديد محل أحدها، لذا تنتظر الإضافة حتى تتم قراءتها.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>ON below %1 / OFF above %2</source>
        <translation>تشغيل تحت %1 / إيقاف فوق %2</translation>
    </message>
    <message>
        <source>ON above %1 / OFF below %2</source>
        <translation>تشغيل فوق %1 / إيقاف تحت %2</translation>
    </message>
    <message>
        <source>Lower: %1</source>
        <translation>الأدنى: %1</translation>
    </message>
    <message>
        <source>Upper: %1</source>
        <translation>الأعلى: %1</translation>
    </message>
    <message>
        <source>Stable: %1</source>
        <translation>الاستقرار: %1</translation>
    </message>
    <message>
        <source>Sensor error: %1</source>
        <translation>خطأ المستشعر: %1</translation>
    </message>
    <message>
        <source>Max ON: %1</source>
        <translation>أقصى تشغيل: %1</translation>
    </message>
    <message>
        <source>Current Value: %1</source>
        <translation>القيمة الحالية: %1</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>All %1 controller places are in use. Delete a controller to add another.</source>
        <translation>جميع أماكن المتحكمات الـ %1 مستخدمة. احذف متحكمًا لإضافة آخر.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this controller?</source>
        <translation>هل أنت متأكد أنك تريد حذف هذا المتحكم؟</translation>
    </message>
</context>
<context>
    <name>AccountDangerZone</name>
    <message>
        <source>Danger zone</source>
        <translation>منطقة الخطر</translation>
    </message>
    <message>
        <source>Account deletion options</source>
        <translation>خيارات حذف الحساب</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>حذف الحساب</translation>
    </message>
</context>
<context>
    <name>AccountDeletion</name>
    <message>
        <source>Your account has been successfully deleted</source>
        <translation>تم حذف حسابك بنجاح</translation>
    </message>
</context>
<context>
    <name>AccountSettingsV</name>
    <message>
        <source>Account management</source>
        <translation>إدارة الحساب</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>تعذّر حذف الحساب. يُرجى المحاولة مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>AccountSetupStatusLine</name>
    <message>
        <source>Checking account access…</source>
        <translation>جارٍ التحقق من الوصول إلى الحساب…</translation>
    </message>
    <message>
        <source>Upgrading cloud access…</source>
        <translation>جارٍ ترقية الوصول السحابي…</translation>
    </message>
    <message>
        <source>Couldn’t verify account access. Retrying…</source>
        <translation>تعذّر التحقق من الوصول إلى الحساب. جارٍ إعادة المحاولة…</translation>
    </message>
    <message>
        <source>Added to your account</source>
        <translation>تمت إضافته إلى حسابك</translation>
    </message>
    <message>
        <source>Shared with you</source>
        <translation>تمت مشاركته معك</translation>
    </message>
    <message>
        <source>Not added to your account</source>
        <translation>غير مضاف إلى حسابك</translation>
    </message>
    <message>
        <source>This device belongs to another account. Ask its owner to share access.</source>
        <translation>هذا الجهاز يتبع حسابًا آخر. اطلب من مالكه مشاركة الوصول.</translation>
    </message>
    <message>
        <source>The device owner needs to complete the cloud upgrade.</source>
        <translation>يجب على مالك الجهاز إكمال الترقية السحابية.</translation>
    </message>
    <message>
        <source>This device needs help from support.</source>
        <translation>يحتاج هذا الجهاز إلى مساعدة الدعم.</translation>
    </message>
    <message>
        <source>Connect to the device locally to verify account access.</source>
        <translation>اتصل بالجهاز محليًا للتحقق من الوصول إلى الحساب.</translation>
    </message>
    <message>
        <source>Unlock the device to verify account access.</source>
        <translation>افتح قفل الجهاز للتحقق من الوصول إلى الحساب.</translation>
    </message>
    <message>
        <source>Couldn’t verify account access. Check your internet connection.</source>
        <translation>تعذّر التحقق من الوصول إلى الحساب. تحقق من اتصالك بالإنترنت.</translation>
    </message>
    <message>
        <source>Account setup pending</source>
        <translation>إعداد الحساب قيد الانتظار</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>إضافة إلى حسابي</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>التواصل مع الدعم</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>فتح القفل</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>AcsTexts</name>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 ثانية</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 ثوانٍ</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 دقيقة</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 دقائق</translation>
    </message>
    <message>
        <source>New controller</source>
        <translation>متحكم جديد</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>المستشعر %1</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
</context>
<context>
    <name>AlertRuleCard</name>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>Manage locally</source>
        <translation>الإدارة محليًا</translation>
    </message>
    <message>
        <source>Owner only</source>
        <translation>المالك فقط</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>السحابة</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>الشريحة</translation>
    </message>
</context>
<context>
    <name>AlertRuleEditorSheet</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card.</source>
        <translation>يمكن للأرقام المدرجة هنا التحكم في الجهاز عبر الرسائل القصيرة وتلقي التنبيهات التي يرسلها من شريحة SIM الخاصة به.</translation>
    </message>
    <message>
        <source>Call duration (seconds)</source>
        <translation>مدة المكالمة (بالثواني)</translation>
    </message>
    <message>
        <source>0 = keep connected</source>
        <translation>0 = البقاء متصلًا</translation>
    </message>
    <message>
        <source>Select at least one SIM user for direct channels.</source>
        <translation>اختر مستخدم SIM واحدًا على الأقل للقنوات المباشرة.</translation>
    </message>
    <message>
        <source>Call duration must be between 0 and 65535 seconds.</source>
        <translation>يجب أن تكون مدة المكالمة بين 0 و65535 ثانية.</translation>
    </message>
</context>
<context>
    <name>AppDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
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
    <name>AppLockSettingsSection</name>
    <message>
        <source>App lock</source>
        <translation>قفل التطبيق</translation>
    </message>
    <message>
        <source>App lock is available on Android and iOS devices.</source>
        <translation>قفل التطبيق متاح على أجهزة Android وiOS.</translation>
    </message>
</context>
<context>
    <name>AppNoticeCard</name>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>AppUpdateSurfaces</name>
    <message>
        <source>A newer IVRA is available</source>
        <translation>يتوفر إصدار أحدث من IVRA</translation>
    </message>
    <message>
        <source>Update for the latest reliability and security improvements.</source>
        <translation>حدّث للحصول على أحدث تحسينات الموثوقية والأمان.</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>حدّث الآن</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>ذكّرني لاحقاً</translation>
    </message>
    <message>
        <source>This update becomes required after %1.</source>
        <translation>يصبح هذا التحديث إلزامياً بعد %1.</translation>
    </message>
    <message>
        <source>Important update available</source>
        <translation>يتوفر تحديث مهم</translation>
    </message>
    <message>
        <source>Please update IVRA soon. You can continue for now.</source>
        <translation>يرجى تحديث IVRA قريباً. يمكنك المتابعة الآن.</translation>
    </message>
    <message>
        <source>Continue for now</source>
        <translation>المتابعة الآن</translation>
    </message>
    <message>
        <source>IVRA must be updated</source>
        <translation>يجب تحديث IVRA</translation>
    </message>
    <message>
        <source>This version can no longer be used safely. Install the latest release to continue.</source>
        <translation>لم يعد استخدام هذا الإصدار آمناً. ثبّت أحدث إصدار للمتابعة.</translation>
    </message>
    <message>
        <source>Installed %1 · Latest %2</source>
        <translation>المثبّت %1 · الأحدث %2</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>تواصل مع الدعم</translation>
    </message>
</context>
<context>
    <name>AutoCont_t</name>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>مستوى الماء</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>درجة الحرارة</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>الرطوبة</translation>
    </message>
</context>
<context>
    <name>AutomaticControlM</name>
    <message>
        <source>ON</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>بدون تغيير</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>BackendService</name>
    <message>
        <source>SMS sign-in is not set up on this installation. Please contact support.</source>
        <translation>تسجيل الدخول عبر الرسائل القصيرة غير مُعدّ في هذا التثبيت. يُرجى التواصل مع الدعم.</translation>
    </message>
</context>
<context>
    <name>CloudHttpInterceptor</name>
    <message>
        <source>Cloud services are not available in demo or offline mode.</source>
        <translation>الخدمات السحابية غير متاحة في الوضع التجريبي أو وضع عدم الاتصال.</translation>
    </message>
</context>
<context>
    <name>CloudSettingsV</name>
    <message>
        <source>Internet connection</source>
        <translation>الاتصال بالإنترنت</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>الإنترنت</translation>
    </message>
    <message>
        <source>Danger zone</source>
        <translation>منطقة الخطر</translation>
    </message>
    <message>
        <source>Delete remote access</source>
        <translation>حذف الوصول عن بُعد</translation>
    </message>
    <message>
        <source>Internet connection is enabled</source>
        <translation>الاتصال بالإنترنت مفعّل</translation>
    </message>
    <message>
        <source>Device will be restricted to your local network and cannot be accessed via internet</source>
        <translation>سيقتصر الجهاز على شبكتك المحلية ولن يمكن الوصول إليه عبر الإنترنت</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Add device to your account?</source>
        <translation>هل تريد إضافة الجهاز إلى حسابك؟</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>إضافة إلى حسابي</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>ليس الآن</translation>
    </message>
    <message>
        <source>This device has not been added to an account yet. Would you like to add it to your account for remote control and cloud features?</source>
        <translation>لم تتم إضافة هذا الجهاز إلى أي حساب بعد. هل تريد إضافته إلى حسابك للتحكم عن بُعد والميزات السحابية؟</translation>
    </message>
</context>
<context>
    <name>CodeListReply</name>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>يلزم اتصال محلي</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
</context>
<context>
    <name>CodePickDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
</context>
<context>
    <name>CommunicationService</name>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
    <message>
        <source>Request timed out.</source>
        <translation>انتهت مهلة الطلب.</translation>
    </message>
    <message>
        <source>Device not available in this account</source>
        <translation>الجهاز غير متاح في هذا الحساب</translation>
    </message>
    <message>
        <source>Remote access refreshed</source>
        <translation>تم تحديث الوصول عن بُعد</translation>
    </message>
    <message>
        <source>Couldn&apos;t verify device access</source>
        <translation>تعذّر التحقق من الوصول إلى الجهاز</translation>
    </message>
    <message>
        <source>You are signed in with %1. This account does not have remote access to this device. Connect to the device locally to continue using it. Contact support if you need help linking the device to your account.</source>
        <translation>لقد سجّلت الدخول باستخدام %1. لا يملك هذا الحساب وصولاً عن بُعد إلى هذا الجهاز. اتصل بالجهاز محلياً لمتابعة استخدامه. تواصل مع الدعم إذا احتجت إلى مساعدة في ربط الجهاز بحسابك.</translation>
    </message>
    <message>
        <source>This account does not have remote access to this device. Connect to the device locally to continue using it. Contact support if you need help linking the device to your account.</source>
        <translation>لا يملك هذا الحساب وصولاً عن بُعد إلى هذا الجهاز. اتصل بالجهاز محلياً لمتابعة استخدامه. تواصل مع الدعم إذا احتجت إلى مساعدة في ربط الجهاز بحسابك.</translation>
    </message>
    <message>
        <source>Your account has access to this device, but the connection needed to be refreshed. Please try the command again.</source>
        <translation>لحسابك وصول إلى هذا الجهاز، لكن الاتصال احتاج إلى تحديث. يرجى تجربة الأمر مرة أخرى.</translation>
    </message>
    <message>
        <source>We couldn&apos;t check this device&apos;s account access. Check your internet connection and try again.</source>
        <translation>تعذّر علينا التحقق من وصول الحساب إلى هذا الجهاز. تحقق من اتصالك بالإنترنت وحاول مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>No</source>
        <translation>لا</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>نعم</translation>
    </message>
</context>
<context>
    <name>CountryPicker</name>
    <message>
        <source>Select your country</source>
        <translation>اختر بلدك</translation>
    </message>
</context>
<context>
    <name>DeleteAccountDialog</name>
    <message>
        <source>Account deletion now needs confirmation. Please update the app and try again.</source>
        <translation>يتطلب حذف الحساب الآن تأكيدًا. يُرجى تحديث التطبيق والمحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>كلمة المرور غير صحيحة.</translation>
    </message>
    <message>
        <source>Too many password attempts. Please try again in 15 minutes.</source>
        <translation>محاولات كثيرة لكلمة المرور. يُرجى المحاولة مرة أخرى بعد 15 دقيقة.</translation>
    </message>
    <message>
        <source>Incorrect or expired code. Request a new code if needed.</source>
        <translation>الرمز غير صحيح أو منتهي الصلاحية. اطلب رمزًا جديدًا إذا لزم الأمر.</translation>
    </message>
    <message>
        <source>Too many attempts. Request a new code.</source>
        <translation>محاولات كثيرة جدًا. اطلب رمزًا جديدًا.</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>تعذّر حذف الحساب. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>A code was sent recently. Please wait a few minutes before requesting another.</source>
        <translation>تم إرسال رمز مؤخرًا. يُرجى الانتظار بضع دقائق قبل طلب رمز آخر.</translation>
    </message>
    <message>
        <source>Could not send the code. Please try again.</source>
        <translation>تعذّر إرسال الرمز. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Deleting your account will immediately:

• Remove remote access to every device linked to this account
• Delete all stored telemetry; it cannot be restored

If you sign in again within 30 days, your account will be recovered, but device access will not. You must be physically near each device and add it again. After 30 days, the account is permanently deleted.</source>
        <translation>سيؤدي حذف حسابك فورًا إلى:

• إزالة الوصول عن بُعد إلى كل جهاز مرتبط بهذا الحساب
• حذف جميع بيانات القياس المخزنة؛ ولا يمكن استعادتها

إذا سجّلت الدخول مرة أخرى خلال 30 يومًا، فسيُستعاد حسابك، لكن لن يُستعاد الوصول إلى الأجهزة. يجب أن تكون قرب كل جهاز وتضيفه من جديد. بعد 30 يومًا يُحذف الحساب نهائيًا.</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>حذف الحساب</translation>
    </message>
    <message>
        <source>To confirm deletion, we will text a code to your account&apos;s phone number:</source>
        <translation>لتأكيد الحذف، سنرسل رمزًا برسالة نصية إلى رقم هاتف حسابك:</translation>
    </message>
    <message>
        <source>To confirm deletion, enter your account password:</source>
        <translation>لتأكيد الحذف، أدخل كلمة مرور حسابك:</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>إرسال الرمز</translation>
    </message>
    <message>
        <source>Code sent. It is valid for 2 minutes.</source>
        <translation>تم إرسال الرمز. وهو صالح لمدة دقيقتين.</translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation>رمز من 6 أرقام</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Send a new code</source>
        <translation>إرسال رمز جديد</translation>
    </message>
</context>
<context>
    <name>DemoModeService</name>
    <message>
        <source>Demo Mode - Changes cannot be saved</source>
        <translation>وضع العرض - لا يمكن حفظ التغييرات</translation>
    </message>
    <message>
        <source>Offline Mode - Remote features disabled</source>
        <translation>وضع عدم الاتصال - الميزات البعيدة معطّلة</translation>
    </message>
</context>
<context>
    <name>DeviceCard</name>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Timed Command</source>
        <translation>أمر مؤقت</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>إعدادات المخرج</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>المدخل %1</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>غير مُنفَّذ</translation>
    </message>
</context>
<context>
    <name>DeviceInvitesCard</name>
    <message>
        <source>Device invites waiting: %1</source>
        <translation>دعوات الأجهزة المنتظرة: %1</translation>
    </message>
    <message>
        <source>Accept or decline</source>
        <translation>اقبل أو ارفض</translation>
    </message>
</context>
<context>
    <name>DeviceInvitesV</name>
    <message>
        <source>Device invites</source>
        <translation>دعوات الأجهزة</translation>
    </message>
    <message>
        <source>No invites waiting.</source>
        <translation>لا توجد دعوات منتظرة.</translation>
    </message>
    <message>
        <source>Become the owner of %1? Its balance comes with it, and the current owner loses access.</source>
        <translation>هل تريد أن تصبح مالك %1؟ ينتقل رصيده معه، ويفقد المالك الحالي الوصول.</translation>
    </message>
    <message>
        <source>Decline the invite to %1?</source>
        <translation>رفض الدعوة إلى %1؟</translation>
    </message>
    <message>
        <source>Device added. It appears in your device list in a moment.</source>
        <translation>تمت إضافة الجهاز. سيظهر في قائمة أجهزتك بعد لحظات.</translation>
    </message>
    <message>
        <source>The invite could not be accepted.</source>
        <translation>تعذر قبول الدعوة.</translation>
    </message>
    <message>
        <source>This invite has expired or was withdrawn.</source>
        <translation>انتهت صلاحية هذه الدعوة أو تم سحبها.</translation>
    </message>
</context>
<context>
    <name>DeviceLinkStatus</name>
    <message>
        <source>Connectivity</source>
        <translation>حالة الاتصال</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلي</translation>
    </message>
</context>
<context>
    <name>DeviceSettingsV</name>
    <message>
        <source>Module settings</source>
        <translation>إعدادات الوحدة</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Error fetching data</source>
        <translation>خطأ في جلب البيانات</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>Use a shorter name (32 UTF-8 bytes maximum).</source>
        <translation>استخدم اسمًا أقصر (32 بايت UTF-8 كحد أقصى).</translation>
    </message>
    <message>
        <source>With this device name, this firmware would stop reporting «%1». Use a shorter device name, or shorten «%1» first.</source>
        <translation>بهذا الاسم للجهاز ستتوقف هذه البرمجية الثابتة عن الإبلاغ عن «%1». استخدم اسمًا أقصر للجهاز أو اختصر «%1» أولًا.</translation>
    </message>
    <message>
        <source>Enter 0 or more</source>
        <translation>أدخل 0 أو أكثر</translation>
    </message>
    <message>
        <source>Threshold minus hysteresis must be above 0 cm, or the output never turns off.</source>
        <translation>يجب أن يكون الحد ناقص الهامش أكبر من 0 سم، وإلا فلن يتوقف المخرج أبدًا.</translation>
    </message>
    <message>
        <source>Fills the tank: on while the water is more than %1 cm from the sensor, off once it is closer than %2 cm.</source>
        <translation>يملأ الخزان: يعمل ما دام الماء أبعد من %1 سم عن المستشعر، ويتوقف عندما يصبح أقرب من %2 سم.</translation>
    </message>
    <message>
        <source>Module name</source>
        <translation>اسم الوحدة</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message>
        <source>Used to identify this module in the app.</source>
        <translation>يُستخدم لتمييز هذه الوحدة في التطبيق.</translation>
    </message>
    <message>
        <source>Not specified</source>
        <translation>غير محدد</translation>
    </message>
    <message>
        <source>Other (%1)</source>
        <translation>أخرى (%1)</translation>
    </message>
    <message>
        <source>Cubic</source>
        <translation>مكعّب</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>أسطوانة عمودية</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>أسطوانة أفقية</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>نوع الخزان</translation>
    </message>
    <message>
        <source>Please select reservoir type</source>
        <translation>يرجى اختيار نوع الخزان</translation>
    </message>
    <message>
        <source>Enter a whole number</source>
        <translation>أدخل عددًا صحيحًا</translation>
    </message>
    <message>
        <source>Distance when full (cm)</source>
        <translation>المسافة عند الامتلاء (سم)</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>يجب أن تكون المسافة عند الامتلاء أصغر من المسافة عند الفراغ.</translation>
    </message>
    <message>
        <source>Distance when empty (cm)</source>
        <translation>المسافة عند الفراغ (سم)</translation>
    </message>
    <message>
        <source>Measure both from the sensor to the water surface.</source>
        <translation>قس كلتيهما من المستشعر إلى سطح الماء.</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>حجم الخزان (لتر)</translation>
    </message>
    <message>
        <source>Tank</source>
        <translation>الخزان</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>التحكم التلقائي</translation>
    </message>
    <message>
        <source>Control by</source>
        <translation>التحكم حسب</translation>
    </message>
    <message>
        <source>Threshold (%1)</source>
        <translation>الحد (%1)</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>أدخل رقمًا</translation>
    </message>
    <message>
        <source>Hysteresis (%1)</source>
        <translation>الهامش (%1)</translation>
    </message>
    <message>
        <source>On delay (seconds)</source>
        <translation>تأخير التشغيل (ثوانٍ)</translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation>تعذّر حفظ الإعدادات</translation>
    </message>
    <message>
        <source>On above %1, off below %2.</source>
        <translation>تشغيل فوق %1، إيقاف تحت %2.</translation>
    </message>
</context>
<context>
    <name>DeviceTime</name>
    <message>
        <source>Set device time using phone time?</source>
        <translation>ضبط وقت الجهاز باستخدام وقت هذا الحاسوب؟</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>تم ضبط وقت الجهاز</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>تعذّر ضبط الوقت</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceShell</name>
    <message>
        <source>Last seen just now</source>
        <translation>آخر ظهور الآن</translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n min ago</source>
        <translation>
            <numerusform>آخر ظهور قبل %Ln دقيقة</numerusform>
            <numerusform>آخر ظهور قبل %Ln دقيقة</numerusform>
            <numerusform>آخر ظهور قبل %Ln دقيقة</numerusform>
            <numerusform>آخر ظهور قبل %Ln دقيقة</numerusform>
            <numerusform>آخر ظهور قبل %Ln دقيقة</numerusform>
            <numerusform>آخر ظهور قبل %Ln دقيقة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n h ago</source>
        <translation>
            <numerusform>آخر ظهور قبل %Ln ساعة</numerusform>
            <numerusform>آخر ظهور قبل %Ln ساعة</numerusform>
            <numerusform>آخر ظهور قبل %Ln ساعة</numerusform>
            <numerusform>آخر ظهور قبل %Ln ساعة</numerusform>
            <numerusform>آخر ظهور قبل %Ln ساعة</numerusform>
            <numerusform>آخر ظهور قبل %Ln ساعة</numerusform>
        </translation>
    </message>
    <message>
        <source>Last seen 1 day ago</source>
        <translation>آخر ظهور قبل يوم واحد</translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n days ago</source>
        <translation>
            <numerusform>آخر ظهور قبل %Ln يوم</numerusform>
            <numerusform>آخر ظهور قبل يوم واحد</numerusform>
            <numerusform>آخر ظهور قبل يومين</numerusform>
            <numerusform>آخر ظهور قبل %Ln أيام</numerusform>
            <numerusform>آخر ظهور قبل %Ln يومًا</numerusform>
            <numerusform>آخر ظهور قبل %Ln يوم</numerusform>
        </translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>القائمة</translation>
    </message>
    <message>
        <source>IVRA</source>
        <translation>إيفرا</translation>
    </message>
    <message>
        <source>All off</source>
        <translation>الكل مطفأ</translation>
    </message>
    <message numerus="yes">
        <source>%n on</source>
        <translation>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
        </translation>
    </message>
    <message>
        <source>1 new device found</source>
        <translation>تم العثور على جهاز جديد واحد</translation>
    </message>
    <message numerus="yes">
        <source>%n new devices found</source>
        <translation>
            <numerusform>تم العثور على %Ln أجهزة جديدة</numerusform>
            <numerusform>تم العثور على %Ln أجهزة جديدة</numerusform>
            <numerusform>تم العثور على %Ln أجهزة جديدة</numerusform>
            <numerusform>تم العثور على %Ln أجهزة جديدة</numerusform>
            <numerusform>تم العثور على %Ln أجهزة جديدة</numerusform>
            <numerusform>تم العثور على %Ln أجهزة جديدة</numerusform>
        </translation>
    </message>
    <message>
        <source>Review</source>
        <translation>مراجعة</translation>
    </message>
    <message>
        <source>No modules in this location</source>
        <translation>لا توجد وحدات في هذا الموقع</translation>
    </message>
    <message>
        <source>Change location</source>
        <translation>تغيير الموقع</translation>
    </message>
    <message>
        <source>Manage devices</source>
        <translation>إدارة الأجهزة</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceSwitchTile</name>
    <message>
        <source>Classic home</source>
        <translation>الصفحة الرئيسية الكلاسيكية</translation>
    </message>
    <message>
        <source>Show the list of all devices instead of opening on a device.</source>
        <translation>عرض قائمة كل الأجهزة بدلًا من الفتح على جهاز واحد.</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceV</name>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>لا شيء بعد</translation>
    </message>
    <message>
        <source>1 schedule</source>
        <translation>جدول واحد</translation>
    </message>
    <message numerus="yes">
        <source>%n schedules</source>
        <translation>
            <numerusform>%Ln جداول</numerusform>
            <numerusform>%Ln جداول</numerusform>
            <numerusform>%Ln جداول</numerusform>
            <numerusform>%Ln جداول</numerusform>
            <numerusform>%Ln جداول</numerusform>
            <numerusform>%Ln جداول</numerusform>
        </translation>
    </message>
    <message>
        <source>1 rule</source>
        <translation>قاعدة واحدة</translation>
    </message>
    <message numerus="yes">
        <source>%n rules</source>
        <translation>
            <numerusform>%Ln قواعد</numerusform>
            <numerusform>%Ln قواعد</numerusform>
            <numerusform>%Ln قواعد</numerusform>
            <numerusform>%Ln قواعد</numerusform>
            <numerusform>%Ln قواعد</numerusform>
            <numerusform>%Ln قواعد</numerusform>
        </translation>
    </message>
    <message>
        <source>1 scene</source>
        <translation>مشهد واحد</translation>
    </message>
    <message numerus="yes">
        <source>%n scenes</source>
        <translation>
            <numerusform>%Ln مشاهد</numerusform>
            <numerusform>%Ln مشاهد</numerusform>
            <numerusform>%Ln مشاهد</numerusform>
            <numerusform>%Ln مشاهد</numerusform>
            <numerusform>%Ln مشاهد</numerusform>
            <numerusform>%Ln مشاهد</numerusform>
        </translation>
    </message>
    <message>
        <source>1 controller</source>
        <translation>وحدة تحكم واحدة</translation>
    </message>
    <message numerus="yes">
        <source>%n controllers</source>
        <translation>
            <numerusform>%Ln وحدات تحكم</numerusform>
            <numerusform>%Ln وحدات تحكم</numerusform>
            <numerusform>%Ln وحدات تحكم</numerusform>
            <numerusform>%Ln وحدات تحكم</numerusform>
            <numerusform>%Ln وحدات تحكم</numerusform>
            <numerusform>%Ln وحدات تحكم</numerusform>
        </translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>الجداول</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>إذا-فإن</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>وحدات التحكم المتقدمة</translation>
    </message>
    <message>
        <source>History</source>
        <translation>السجل</translation>
    </message>
    <message>
        <source>Device events</source>
        <translation>أحداث الجهاز</translation>
    </message>
</context>
<context>
    <name>DevicesV</name>
    <message>
        <source>now</source>
        <translation>الآن</translation>
    </message>
    <message>
        <source>%1m</source>
        <translation>%1 د</translation>
    </message>
    <message>
        <source>%1h</source>
        <translation>%1 س</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1 ي</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>مخفي</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>فشل: </translation>
    </message>
    <message>
        <source>Add by IP</source>
        <translation>إضافة عبر IP</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>تم بنجاح</translation>
    </message>
    <message>
        <source>Change IP</source>
        <translation>تغيير IP</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>إزالة؟</translation>
    </message>
    <message>
        <source>This feature is temporarily unavailable</source>
        <translation>هذه الميزة غير متاحة مؤقتًا</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as 192.168.1.50</source>
        <translation>أدخل عنوان IPv4 مثل 192.168.1.50</translation>
    </message>
    <message>
        <source>Auto-scan ON</source>
        <translation>البحث التلقائي مفعّل</translation>
    </message>
    <message>
        <source>Auto-scan OFF</source>
        <translation>البحث التلقائي معطّل</translation>
    </message>
    <message>
        <source>Recently started</source>
        <translation>بدأ مؤخرًا</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>عنوان IP</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Scan now</source>
        <translation>ابحث الآن</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>My IP: </source>
        <translation>عنوان IP الخاص بي: </translation>
    </message>
    <message>
        <source>Auto-scan disabled. Add devices manually by IP.</source>
        <translation>البحث التلقائي معطّل. أضف الأجهزة يدويًا عبر IP.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>My devices</source>
        <translation>أجهزتي</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>الشبكة</translation>
    </message>
    <message>
        <source>Sort devices</source>
        <translation>ترتيب الأجهزة</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>الهاتف والجهاز متصلان بشبكة Wi-Fi نفسها.</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>لم يتم العثور على أجهزة.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>No hidden devices.</source>
        <translation>لا توجد أجهزة مخفية.</translation>
    </message>
    <message>
        <source>No new devices found yet.</source>
        <translation>لم يتم العثور على أجهزة جديدة بعد.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>بحث</translation>
    </message>
</context>
<context>
    <name>DrawerV</name>
    <message>
        <source>IVRA</source>
        <translation>أيفرا</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>التواصل مع الدعم</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>الخصوصية</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>User</source>
        <translation>المستخدم</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>فاتح</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>داكن</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>إصدار التطبيق</translation>
    </message>
    <message>
        <source>Sign out from this account?</source>
        <translation>هل تريد تسجيل الخروج من هذا الحساب؟</translation>
    </message>
    <message>
        <source>Signed out, but the device data of the account could not be removed from this computer.</source>
        <translation>تم تسجيل الخروج، لكن تعذّر حذف بيانات أجهزة الحساب من هذا الحاسوب.</translation>
    </message>
</context>
<context>
    <name>DurationSheet</name>
    <message>
        <source>Duration</source>
        <translation>المدة</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>صفر</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>EditCardDialog</name>
    <message>
        <source>Custom Name</source>
        <translation>اسم مخصص</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>أدخل الاسم</translation>
    </message>
    <message>
        <source>Select Icon</source>
        <translation>اختر أيقونة</translation>
    </message>
    <message>
        <source>Edit Card</source>
        <translation>تعديل البطاقة</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>EventTexts</name>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلي</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>اتصال عن بُعد</translation>
    </message>
    <message>
        <source>Android app</source>
        <translation>تطبيق أندرويد</translation>
    </message>
    <message>
        <source>iOS app</source>
        <translation>تطبيق iOS</translation>
    </message>
    <message>
        <source>Windows app</source>
        <translation>تطبيق ويندوز</translation>
    </message>
    <message>
        <source>Web app</source>
        <translation>تطبيق الويب</translation>
    </message>
    <message>
        <source>App</source>
        <translation>التطبيق</translation>
    </message>
    <message>
        <source>Local web interface</source>
        <translation>واجهة الويب المحلية</translation>
    </message>
    <message>
        <source>RF remote</source>
        <translation>جهاز تحكم RF</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>الجدول الزمني</translation>
    </message>
    <message>
        <source>Physical input</source>
        <translation>مدخل فعلي</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>تحكم تلقائي</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Input %1 became %2</source>
        <translation>أصبح المدخل %1 %2</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>نشطًا</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>غير نشط</translation>
    </message>
    <message>
        <source>Device booted</source>
        <translation>تم تشغيل الجهاز</translation>
    </message>
    <message>
        <source>Device rebooted</source>
        <translation>أُعيد تشغيل الجهاز</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>الجهاز متصل</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>الجهاز غير متصل</translation>
    </message>
    <message>
        <source>Schedule %1 executed</source>
        <translation>تم تنفيذ الجدول %1</translation>
    </message>
    <message>
        <source>Schedule %1 resumed after power loss</source>
        <translation>الجدول %1 استُؤنف بعد انقطاع الكهرباء</translation>
    </message>
    <message>
        <source>If-Then rule ran</source>
        <translation>تم تنفيذ قاعدة إذا-فإن</translation>
    </message>
    <message>
        <source>Cloud SMS could not be sent</source>
        <translation>تعذّر إرسال رسالة SMS السحابية</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>Alarm armed</source>
        <translation>تم تفعيل الإنذار</translation>
    </message>
    <message>
        <source>Alarm disarmed</source>
        <translation>تم إلغاء تفعيل الإنذار</translation>
    </message>
    <message>
        <source>Zone %1 triggered</source>
        <translation>تم تشغيل المنطقة %1</translation>
    </message>
    <message>
        <source>Siren on</source>
        <translation>تشغيل صفارة الإنذار</translation>
    </message>
    <message>
        <source>Siren off</source>
        <translation>إيقاف صفارة الإنذار</translation>
    </message>
</context>
<context>
    <name>EventsFilterSheet</name>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>تصفية</translation>
    </message>
    <message>
        <source>User</source>
        <translation>المستخدم</translation>
    </message>
    <message>
        <source>Entity</source>
        <translation>الكيان</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>الإجراء</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>EventsV</name>
    <message>
        <source>Events</source>
        <translation>الأحداث</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>البرنامج</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>النشاط</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>تصفية</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Couldn&apos;t load older events</source>
        <translation>تعذّر تحميل الأحداث الأقدم</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Load older events</source>
        <translation>تحميل الأحداث الأقدم</translation>
    </message>
    <message>
        <source>Start of history</source>
        <translation>بداية السجل</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>لا توجد بيانات</translation>
    </message>
</context>
<context>
    <name>FlowSensorSettingsV</name>
    <message>
        <source>Flow</source>
        <translation>التدفق</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>الحجم</translation>
    </message>
    <message>
        <source>Meter reading</source>
        <translation>قراءة العداد</translation>
    </message>
    <message>
        <source>Volume counts litres since you last cleared it. The meter reading keeps counting.</source>
        <translation>يعدّ الحجم اللترات منذ آخر مسح له. تستمر قراءة العداد في العدّ.</translation>
    </message>
    <message>
        <source>Clear volume</source>
        <translation>مسح الحجم</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>المعايرة</translation>
    </message>
    <message>
        <source>Correction (%)</source>
        <translation>التصحيح (%)</translation>
    </message>
    <message>
        <source>Reads 5% low: enter 5. Reads 5% high: enter -5. Applies to water counted from now on.</source>
        <translation>يقرأ أقل بنسبة 5%: أدخل 5. يقرأ أكثر بنسبة 5%: أدخل ‪-5‬. يُطبَّق على المياه المعدودة من الآن فصاعدًا.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Bucket test</source>
        <translation>اختبار الدلو</translation>
    </message>
    <message>
        <source>Tap Start, fill a container of known size through the meter, then enter how many litres it holds.</source>
        <translation>اضغط «ابدأ»، واملأ وعاءً معروف الحجم عبر العداد، ثم أدخل عدد اللترات التي يسعها.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>ابدأ</translation>
    </message>
    <message>
        <source>Litres in the container</source>
        <translation>اللترات في الوعاء</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Use result</source>
        <translation>استخدام النتيجة</translation>
    </message>
    <message>
        <source>Flow meter</source>
        <translation>عداد التدفق</translation>
    </message>
    <message>
        <source>Counted: %1 L</source>
        <translation>المعدود: ‎%1 L</translation>
    </message>
    <message>
        <source>Enter a correction between -50 and 50%</source>
        <translation>أدخل تصحيحًا بين ‪-50‬ و50%</translation>
    </message>
    <message>
        <source>Calibration saved</source>
        <translation>تم حفظ المعايرة</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
    <message>
        <source>Clear the volume? The meter reading keeps counting.</source>
        <translation>هل تريد مسح الحجم؟ تستمر قراءة العداد في العدّ.</translation>
    </message>
    <message>
        <source>Volume cleared</source>
        <translation>تم مسح الحجم</translation>
    </message>
    <message>
        <source>Run some water first, and enter the litres the container holds (result within ±50%)</source>
        <translation>مرّر بعض الماء أولًا، وأدخل عدد لترات الوعاء (النتيجة ضمن ±50%)</translation>
    </message>
</context>
<context>
    <name>GroupEditV</name>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>المدخل %1</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>الحساس %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>مخرج</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>مدخل</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>حساس</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>اختر عنصرًا</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر مخرجًا</translation>
    </message>
    <message>
        <source>Select input</source>
        <translation>اختر مدخلًا</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>اختر حساسًا</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>اسم المجموعة</translation>
    </message>
    <message>
        <source>Group name cannot be empty</source>
        <translation>لا يمكن أن يكون اسم المجموعة فارغًا</translation>
    </message>
</context>
<context>
    <name>GroupsScenes</name>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>GroupsV</name>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>المجموعات</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>This module already has 100 groups; delete one to add another.</source>
        <translation>لدى هذه الوحدة 100 مجموعة بالفعل؛ احذف واحدة لإضافة أخرى.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete group %1?</source>
        <translation>هل أنت متأكد أنك تريد حذف المجموعة %1؟</translation>
    </message>
</context>
<context>
    <name>GuideWalkthrough</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation>الخطوة %1 من %2</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>التالي</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>تخطٍّ</translation>
    </message>
</context>
<context>
    <name>Handlers</name>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
    <message>
        <source>Output is locked by the security system</source>
        <translation>المخرج مقفل بواسطة نظام الأمان</translation>
    </message>
    <message>
        <source>Unable to send data to module</source>
        <translation>تعذّر إرسال البيانات إلى الوحدة</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>تم الحذف</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>تم التنفيذ</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>غير مُنفَّذ</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the automations saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>تعذّرت قراءة عمليات الأتمتة المحفوظة على هذا الجهاز. قد تحلّ عملية جديدة محلّ إحداها، لذا تنتظر الإضافة حتى تتم قراءتها.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>نعم</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>يلزم اتصال محلي</translation>
    </message>
    <message>
        <source>The device&apos;s settings have not been loaded yet. Try again in a moment.</source>
        <translation>لم يتم تحميل إعدادات الجهاز بعد. حاول مرة أخرى بعد قليل.</translation>
    </message>
    <message>
        <source>This will remove your remote access to %1 from IVRA servers and delete this device&apos;s local cache from this app. Restoring access may require being physically near the device and adding it again. Continue?</source>
        <translation>سيؤدي هذا إلى إزالة وصولك عن بُعد إلى %1 من خوادم IVRA وحذف ذاكرة التخزين المحلية لهذا الجهاز من هذا التطبيق. قد تتطلب استعادة الوصول أن تكون بالقرب من الجهاز فعليًا وإضافته مرة أخرى. هل تريد المتابعة؟</translation>
    </message>
    <message>
        <source>To keep this device recoverable, finish its account setup in Internet settings before removing it. Contact support if setup cannot finish.</source>
        <translation>للإبقاء على إمكانية استعادة هذا الجهاز، أكمل إعداد حسابه في إعدادات الإنترنت قبل إزالته. تواصل مع الدعم إذا تعذّر إكمال الإعداد.</translation>
    </message>
    <message>
        <source>Removal was not confirmed. Your saved device has been kept. Check your connection and try again.</source>
        <translation>لم يتم تأكيد الإزالة. تم الاحتفاظ بجهازك المحفوظ. تحقق من اتصالك وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>إزالة؟</translation>
    </message>
    <message>
        <source>Saved, restarting...</source>
        <translation>تم الحفظ، جارٍ إعادة التشغيل...</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>لتغيير هذا الإعداد، اتصل بشبكة Wi‑Fi المحلية للجهاز</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the scenes saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>تعذّرت قراءة المشاهد المحفوظة على هذا الجهاز. قد يحل مشهد جديد محل أحدها، لذا تنتظر الإضافة حتى تتم قراءتها.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the groups saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>تعذّرت قراءة المجموعات المحفوظة على هذا الجهاز. قد تحل مجموعة جديدة محل إحداها، لذا تنتظر الإضافة حتى تتم قراءتها.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the controllers saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>تعذرت قراءة المتحكمات المحفوظة على هذا الجهاز. قد يحل متحكم جديد محل أحدها، لذا تنتظر الإضافة حتى تتم قراءتها.</translation>
    </message>
</context>
<context>
    <name>HomeAppBarTitle</name>
    <message>
        <source>IVRA</source>
        <translation>أيفرا</translation>
    </message>
</context>
<context>
    <name>HomeCloud</name>
    <message>
        <source>Connected to cloud</source>
        <translation>متصل بالسحابة</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>جارٍ الاتصال…</translation>
    </message>
    <message>
        <source>Reconnecting to cloud…</source>
        <translation>جارٍ إعادة الاتصال بالسحابة…</translation>
    </message>
</context>
<context>
    <name>HomeDashboardV</name>
    <message>
        <source>Ready</source>
        <translation>جاهز</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>غير موجود</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>خطأ في اللوحة</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>المدخل %1</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>الجدول %1</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>مقفل</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>حساس</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>مستوى الماء</translation>
    </message>
    <message>
        <source>Scene %1</source>
        <translation>المشهد %1</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>%1 is unreachable</source>
        <translation>لا يمكن الوصول إلى %1</translation>
    </message>
    <message>
        <source>Local and remote connections are not available.</source>
        <translation>الاتصالان المحلي والبعيد غير متاحين.</translation>
    </message>
    <message>
        <source>%1 siren is active</source>
        <translation>صفارة %1 نشطة</translation>
    </message>
    <message>
        <source>Alarm siren output is on.</source>
        <translation>مخرج صفارة الإنذار قيد التشغيل.</translation>
    </message>
    <message>
        <source>%1 security %2</source>
        <translation>أمان %1: %2</translation>
    </message>
    <message>
        <source>Check zones and siren state.</source>
        <translation>تحقق من المناطق وحالة الصفارة.</translation>
    </message>
    <message>
        <source>%1 needs attention</source>
        <translation>%1 يحتاج إلى انتباه</translation>
    </message>
    <message>
        <source>%1 water sensor</source>
        <translation>حساس الماء في %1</translation>
    </message>
    <message>
        <source>The water sensor needs attention.</source>
        <translation>حساس الماء يحتاج إلى انتباه.</translation>
    </message>
    <message>
        <source>No favorites yet</source>
        <translation>لا توجد مفضلات بعد</translation>
    </message>
    <message>
        <source>Add outputs, sensors, scenes, schedules, or security controls.</source>
        <translation>أضف مخارج أو حساسات أو مشاهد أو جداول أو عناصر تحكم أمنية.</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>Home control</source>
        <translation>التحكم بالمنزل</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>الغرف</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>غرفة</translation>
    </message>
    <message>
        <source>Watering</source>
        <translation>الري</translation>
    </message>
    <message>
        <source>Open classic module list</source>
        <translation>فتح قائمة الوحدات التقليدية</translation>
    </message>
    <message>
        <source>No modules are visible</source>
        <translation>لا توجد وحدات ظاهرة</translation>
    </message>
    <message>
        <source>New or hidden modules can still appear above while pairing.</source>
        <translation>قد تظهر الوحدات الجديدة أو المخفية في الأعلى أثناء الاقتران.</translation>
    </message>
    <message>
        <source>All modules</source>
        <translation>كل الوحدات</translation>
    </message>
    <message>
        <source>Dashboard sections</source>
        <translation>أقسام لوحة المعلومات</translation>
    </message>
    <message>
        <source>Hide, show, or reorder dashboard sections.</source>
        <translation>إخفاء أقسام لوحة المعلومات أو إظهارها أو إعادة ترتيبها.</translation>
    </message>
    <message>
        <source>Add room</source>
        <translation>إضافة غرفة</translation>
    </message>
    <message>
        <source>Remove favorite</source>
        <translation>إزالة من المفضلة</translation>
    </message>
    <message>
        <source>Add favorite</source>
        <translation>إضافة إلى المفضلة</translation>
    </message>
    <message>
        <source>Add to room</source>
        <translation>إضافة إلى غرفة</translation>
    </message>
    <message>
        <source>Remove from favorites</source>
        <translation>إزالة من المفضلة</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>إضافة إلى المفضلة</translation>
    </message>
    <message>
        <source>Remove from this room</source>
        <translation>إزالة من هذه الغرفة</translation>
    </message>
    <message>
        <source>Open module</source>
        <translation>فتح الوحدة</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>لوحة المعلومات</translation>
    </message>
    <message>
        <source>More</source>
        <translation>المزيد</translation>
    </message>
    <message>
        <source>Add item</source>
        <translation>إضافة عنصر</translation>
    </message>
    <message>
        <source>Manage sections</source>
        <translation>إدارة الأقسام</translation>
    </message>
    <message>
        <source>Important alerts</source>
        <translation>تنبيهات مهمة</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطأ في حفظ التغييرات</translation>
    </message>
    <message>
        <source>This removes &quot;%1&quot; from the dashboard. Devices and modules are not deleted.</source>
        <translation>سيؤدي هذا إلى إزالة «%1» من لوحة المعلومات. لن تُحذف الأجهزة والوحدات.</translation>
    </message>
    <message>
        <source>Delete room?</source>
        <translation>حذف الغرفة؟</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>HomeLoadingIndicator</name>
    <message>
        <source>Loading devices</source>
        <translation>جارٍ تحميل الأجهزة</translation>
    </message>
</context>
<context>
    <name>HomeLocationManualOrderV</name>
    <message>
        <source>Manual order</source>
        <translation>الترتيب اليدوي</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>No modules in this location</source>
        <translation>لا توجد وحدات في هذا الموقع</translation>
    </message>
</context>
<context>
    <name>HomeLocations</name>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>غير مخصّص</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطأ في حفظ التغييرات</translation>
    </message>
</context>
<context>
    <name>HomeLocationsV</name>
    <message>
        <source>Locations</source>
        <translation>المواقع</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>إضافة موقع</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>لا توجد مواقع بعد</translation>
    </message>
    <message>
        <source>Group modules by home, workplace, customer, or any location. This is optional and works offline.</source>
        <translation>جمّع الوحدات حسب المنزل أو مكان العمل أو العميل أو أي موقع. هذا اختياري ويعمل دون اتصال.</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>إنشاء موقع</translation>
    </message>
    <message>
        <source>No modules</source>
        <translation>لا توجد وحدات</translation>
    </message>
    <message>
        <source>1 module</source>
        <translation>وحدة واحدة</translation>
    </message>
    <message numerus="yes">
        <source>%n modules</source>
        <translation>
            <numerusform>لا وحدات</numerusform>
            <numerusform>وحدة واحدة</numerusform>
            <numerusform>وحدتان</numerusform>
            <numerusform>%Ln وحدات</numerusform>
            <numerusform>%Ln وحدة</numerusform>
            <numerusform>%Ln وحدة</numerusform>
        </translation>
    </message>
    <message>
        <source>More</source>
        <translation>المزيد</translation>
    </message>
    <message>
        <source>Assign modules</source>
        <translation>تعيين الوحدات</translation>
    </message>
    <message>
        <source>Rename location</source>
        <translation>إعادة تسمية الموقع</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Delete location?</source>
        <translation>حذف الموقع؟</translation>
    </message>
    <message>
        <source>This removes &quot;%1&quot; from your locations. Modules are not deleted.</source>
        <translation>سيؤدي هذا إلى إزالة &quot;%1&quot; من مواقعك. لن تُحذف الوحدات.</translation>
    </message>
</context>
<context>
    <name>HomeView</name>
    <message>
        <source>Menu</source>
        <translation>القائمة</translation>
    </message>
</context>
<context>
    <name>HourMinuteDialog</name>
    <message>
        <source>Select time</source>
        <translation>اختر الوقت</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>ساعة</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>دقيقة</translation>
    </message>
    <message>
        <source>End of day (24:00)</source>
        <translation>نهاية اليوم (24:00)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>IFTTDetailsV</name>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Nothing available.</source>
        <translation>لا يوجد شيء متاح.</translation>
    </message>
    <message>
        <source>If-Then Details</source>
        <translation>تفاصيل إذا-إذن</translation>
    </message>
    <message>
        <source>If-Then name cannot be empty</source>
        <translation>لا يمكن أن يكون اسم إذا-إذن فارغًا</translation>
    </message>
    <message>
        <source>No conditions yet - add one to start.</source>
        <translation>لا توجد شروط بعد - أضف شرطًا للبدء.</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>أو</translation>
    </message>
    <message>
        <source>Add another condition</source>
        <translation>إضافة شرط آخر</translation>
    </message>
    <message>
        <source>No actions yet - add one to define what happens.</source>
        <translation>لا توجد إجراءات بعد - أضف إجراءً لتحديد ما يحدث.</translation>
    </message>
    <message>
        <source>Add another action</source>
        <translation>إضافة إجراء آخر</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Change If-Then name</source>
        <translation>تغيير اسم إذا-إذن</translation>
    </message>
    <message>
        <source>If</source>
        <translation>إذا</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>إذن</translation>
    </message>
    <message>
        <source>(any of these happen)</source>
        <translation>(أي من هذه يحدث)</translation>
    </message>
    <message>
        <source>(all these actions done)</source>
        <translation>(تُنفَّذ كل هذه الإجراءات)</translation>
    </message>
    <message>
        <source>and</source>
        <translation>و</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>إعدادات متقدمة</translation>
    </message>
    <message>
        <source>Repeat actions while If stays true</source>
        <translation>تكرار الإجراءات ما دام إذا صحيحًا</translation>
    </message>
    <message>
        <source>Runs Then actions again at this interval only while the If conditions remain true.</source>
        <translation>يعيد تنفيذ إجراءات إذن بهذا الفاصل فقط ما دامت شروط إذا صحيحة.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this condition?</source>
        <translation>هل أنت متأكد من حذف هذا الشرط؟</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>محدد</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>أمر إلى نظام الأمان</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>الجدول %1</translation>
    </message>
    <message>
        <source>Select Schedule</source>
        <translation>اختر الجدول</translation>
    </message>
    <message>
        <source>Scenario %1</source>
        <translation>السيناريو %1</translation>
    </message>
    <message>
        <source>Select Scenario</source>
        <translation>اختر السيناريو</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخير</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this action?</source>
        <translation>هل أنت متأكد من حذف هذا الإجراء؟</translation>
    </message>
    <message>
        <source>This device&apos;s firmware has no room for this automation. Shorten names or messages, or delete an automation. A firmware update removes this limit.</source>
        <translation>لا تتسع البرامج الثابتة لهذا الجهاز لهذه الأتمتة. اختصر الأسماء أو الرسائل أو احذف أتمتة. تحديث البرامج الثابتة يزيل هذا الحد.</translation>
    </message>
</context>
<context>
    <name>IFTTHomeV</name>
    <message>
        <source> more</source>
        <translation> أخرى</translation>
    </message>
    <message>
        <source>If-Then Rules</source>
        <translation>قواعد إذا-إذن</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جديد</translation>
    </message>
    <message>
        <source>No conditions</source>
        <translation>لا شروط</translation>
    </message>
    <message>
        <source>No actions</source>
        <translation>لا إجراءات</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the automations saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>تعذرت قراءة الأتمتة المحفوظة على هذا الجهاز. قد تحل أتمتة جديدة محل إحداها، لذا تنتظر الإضافة حتى تتم قراءتها.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>No automations yet</source>
        <translation>لا توجد أتمتة بعد</translation>
    </message>
    <message>
        <source>Create rules that run when something happens, for example turn on a light when motion is detected.</source>
        <translation>أنشئ قواعد تعمل عند حدوث شيء ما، مثل تشغيل ضوء عند اكتشاف حركة.</translation>
    </message>
    <message>
        <source>Create your first automation</source>
        <translation>أنشئ أول أتمتة لك</translation>
    </message>
    <message>
        <source>Unnamed Automation</source>
        <translation>أتمتة بلا اسم</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>More</source>
        <translation>المزيد</translation>
    </message>
    <message>
        <source>Run once</source>
        <translation>تشغيل مرة واحدة</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>If</source>
        <translation>إذا</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>إذن</translation>
    </message>
    <message>
        <source>Maximum 12 automations can be created</source>
        <translation>يمكن إنشاء 12 أتمتة كحد أقصى</translation>
    </message>
    <message>
        <source>Run this automation now?</source>
        <translation>تشغيل هذه الأتمتة الآن؟</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this If-Then?</source>
        <translation>هل أنت متأكد من حذف قاعدة إذا-إذن هذه؟</translation>
    </message>
</context>
<context>
    <name>IFTT_thenCallV</name>
    <message>
        <source>Make a call</source>
        <translation>إجراء مكالمة</translation>
    </message>
    <message>
        <source>Will call</source>
        <translation>سيتصل بـ</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Call mode</source>
        <translation>وضع المكالمة</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>إبقاء الاتصال</translation>
    </message>
    <message>
        <source>The device keeps the line open until you hang up. Use it when you want to listen in or talk back.</source>
        <translation>يبقي الجهاز الخط مفتوحًا حتى تغلق. استخدمه عندما تريد الاستماع أو الرد.</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>تنبيه بمكالمة فائتة</translation>
    </message>
    <message>
        <source>The device rings for the chosen duration, then hangs up.</source>
        <translation>يرن الجهاز للمدة المختارة ثم يغلق الخط.</translation>
    </message>
    <message>
        <source>Ring duration (seconds)</source>
        <translation>مدة الرنين (ثوانٍ)</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثوانٍ</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>لمدة %1 ثانية</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>يرجى إدخال رقم هاتفك</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>أدخل رقمًا</translation>
    </message>
</context>
<context>
    <name>IFTT_thenMessageV</name>
    <message>
        <source>Cloud SMS</source>
        <translation>رسالة نصية سحابية</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>إرسال رسالة نصية</translation>
    </message>
    <message>
        <source>Then Message</source>
        <translation>رسالة إذن</translation>
    </message>
    <message>
        <source>Will SMS to</source>
        <translation>سيرسل رسالة نصية إلى</translation>
    </message>
    <message>
        <source>Will push notification</source>
        <translation>سيرسل إشعارًا</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>الرسالة</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>رسالة تلقائية</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>ينشئ الجهاز الرسالة بناءً على المُشغِّل</translation>
    </message>
    <message>
        <source>Type the SMS message...</source>
        <translation>اكتب نص الرسالة النصية...</translation>
    </message>
    <message>
        <source>Type the notification message...</source>
        <translation>اكتب نص الإشعار...</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(لا توجد رسالة)</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>يرجى إدخال رقم هاتفك</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>رقم هاتف غير صالح</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>يرجى ملء الحقول المطلوبة</translation>
    </message>
</context>
<context>
    <name>IFTT_thenSelectTypeV</name>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Automations</source>
        <translation>الأتمتة</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Change output status</source>
        <translation>تغيير حالة المخرج</translation>
    </message>
    <message>
        <source>Turn an output on/off, optionally for a duration.</source>
        <translation>تشغيل/إيقاف مخرج، اختياريًا لمدة.</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>أمر إلى نظام الأمان</translation>
    </message>
    <message>
        <source>Arm, disarm, or change security mode.</source>
        <translation>تفعيل أو إلغاء تفعيل أو تغيير وضع الأمان.</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخير</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>الانتظار قبل التشغيل</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>تشغيل الجدول</translation>
    </message>
    <message>
        <source>Trigger a schedule from this device.</source>
        <translation>تشغيل جدول من هذا الجهاز.</translation>
    </message>
    <message>
        <source>Run scenario</source>
        <translation>تشغيل السيناريو</translation>
    </message>
    <message>
        <source>Run a scenario configured on this device.</source>
        <translation>تشغيل سيناريو مُعدّ على هذا الجهاز.</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>إرسال رمز IR</translation>
    </message>
    <message>
        <source>Replay a stored IR remote code.</source>
        <translation>إعادة إرسال رمز جهاز تحكم IR محفوظ.</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>إرسال رمز RF</translation>
    </message>
    <message>
        <source>Send a saved RF remote code.</source>
        <translation>إرسال رمز جهاز تحكم RF محفوظ.</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>إرسال إشعار</translation>
    </message>
    <message>
        <source>Push a notification to your phone.</source>
        <translation>إرسال إشعار إلى هاتفك.</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>رسالة نصية سحابية</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>رسالة نصية عبر الخادم السحابي (تستهلك الرصيد)</translation>
    </message>
    <message>
        <source>Requires WebSocket as the configured remote transport.</source>
        <translation>يتطلب WebSocket كوسيلة النقل البعيد المُعدّة.</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>إرسال رسالة نصية</translation>
    </message>
    <message>
        <source>Send a text message via the device SIM.</source>
        <translation>إرسال رسالة نصية عبر شريحة الجهاز.</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>إجراء مكالمة</translation>
    </message>
    <message>
        <source>Place a phone call via the device SIM.</source>
        <translation>إجراء مكالمة هاتفية عبر شريحة الجهاز.</translation>
    </message>
    <message>
        <source>What to do</source>
        <translation>ماذا يُفعل</translation>
    </message>
</context>
<context>
    <name>IFTT_thenSwitchV</name>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثوانٍ</translation>
    </message>
    <message>
        <source>Set Output</source>
        <translation>ضبط المخرج</translation>
    </message>
    <message>
        <source>When triggered</source>
        <translation>عند التشغيل</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>No outputs available on this device.</source>
        <translation>لا توجد مخرجات على هذا الجهاز.</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>الإجراء</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>تبديل</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>التوقيت</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>المدة</translation>
    </message>
    <message>
        <source>Run for</source>
        <translation>التشغيل لمدة</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخير</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>الانتظار قبل التشغيل</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>تبديل المخرج %1</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>لمدة %1 ثانية</translation>
    </message>
    <message>
        <source>after %1 seconds delay</source>
        <translation>بعد تأخير %1 ثانية</translation>
    </message>
    <message>
        <source>Select an output</source>
        <translation>اختر مخرجًا</translation>
    </message>
    <message>
        <source>Select an action</source>
        <translation>اختر إجراءً</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>أدخل رقمًا</translation>
    </message>
</context>
<context>
    <name>IFT_ifV</name>
    <message>
        <source>If Conditions</source>
        <translation>شروط «إذا»</translation>
    </message>
    <message>
        <source>Enable any conditions below. They will all be combined with AND.</source>
        <translation>فعّل أي شروط أدناه. سيتم جمعها كلها بـ «و».</translation>
    </message>
    <message>
        <source>Input Status</source>
        <translation>حالة الإدخال</translation>
    </message>
    <message>
        <source>Output Status</source>
        <translation>حالة الإخراج</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>المستشعر</translation>
    </message>
    <message>
        <source>Internet Status</source>
        <translation>حالة الإنترنت</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>النطاق الزمني</translation>
    </message>
    <message>
        <source>Restrict by clock and days</source>
        <translation>التقييد بالساعة والأيام</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Trigger when arm or alarm state matches</source>
        <translation>التشغيل عند تطابق حالة التسليح أو الإنذار</translation>
    </message>
    <message>
        <source>RF Remote</source>
        <translation>جهاز تحكم RF</translation>
    </message>
    <message>
        <source>Trigger when an RF code is received</source>
        <translation>التشغيل عند استلام رمز RF</translation>
    </message>
    <message>
        <source>IR Remote</source>
        <translation>جهاز تحكم بالأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>Trigger when an IR code is received</source>
        <translation>التنفيذ عند استقبال رمز أشعة تحت حمراء</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>RF Code</source>
        <translation>رمز RF</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>اختر رمز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>لا توجد رموز أشعة تحت حمراء محفوظة. تعلّم الرموز من أجهزة التحكم أولًا.</translation>
    </message>
    <message>
        <source>Hash %1</source>
        <translation>البصمة %1</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>وقت البدء</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>وقت الانتهاء</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>الإدخال %1</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>الإخراج %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>المستشعر %1</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>على الأقل</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>أقل من</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>إعدادات متقدمة</translation>
    </message>
    <message>
        <source>Re-arm margin</source>
        <translation>هامش إعادة التسليح</translation>
    </message>
    <message>
        <source>Runs again only after the value moves back past the threshold by this much. Empty: %1.</source>
        <translation>لا يعمل مجددًا إلا بعد أن تعود القيمة متجاوزة الحد بهذا المقدار. فارغ: %1.</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>When internet is %1</source>
        <translation>عندما يكون الإنترنت %1</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>أيام الأسبوع</translation>
    </message>
    <message>
        <source>Invert (outside range)</source>
        <translation>عكس (خارج النطاق)</translation>
    </message>
    <message>
        <source>Security mode</source>
        <translation>وضع الأمان</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>حالة الإنذار</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>الوضع</translation>
    </message>
</context>
<context>
    <name>IRRemotesV</name>
    <message>
        <source>IR remotes</source>
        <translation>أجهزة التحكم بالأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>Add from library</source>
        <translation>إضافة من المكتبة</translation>
    </message>
    <message>
        <source>IR receiver is not configured on this module.</source>
        <translation>مستقبل الأشعة تحت الحمراء غير مهيأ في هذه الوحدة.</translation>
    </message>
    <message>
        <source>IR code learned</source>
        <translation>تم تعلّم رمز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>Learn IR code</source>
        <translation>تعلّم رمز أشعة تحت حمراء</translation>
    </message>
    <message>
        <source>IR transmitter is not configured on this module.</source>
        <translation>مرسل الأشعة تحت الحمراء غير مهيأ في هذه الوحدة.</translation>
    </message>
    <message>
        <source>IR code sent</source>
        <translation>تم إرسال رمز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>Save last IR code</source>
        <translation>حفظ آخر رمز أشعة تحت حمراء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete IR code?</source>
        <translation>حذف رمز الأشعة تحت الحمراء؟</translation>
    </message>
    <message>
        <source>IR code deleted</source>
        <translation>تم حذف رمز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>لا توجد رموز أشعة تحت حمراء محفوظة. تعلّم الرموز من أجهزة التحكم أولًا.</translation>
    </message>
</context>
<context>
    <name>ISwitchType</name>
    <message>
        <source>Detached</source>
        <translation>منفصل</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>حافة</translation>
    </message>
    <message>
        <source>Momentary</source>
        <translation>لحظي</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>تبديل</translation>
    </message>
</context>
<context>
    <name>IconChoiceRow</name>
    <message>
        <source>Icon</source>
        <translation>الأيقونة</translation>
    </message>
</context>
<context>
    <name>IftCondGroup</name>
    <message>
        <source>Pick a state for each enabled condition.</source>
        <translation>اختر حالة لكل شرط مفعّل.</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>أدخل رقمًا</translation>
    </message>
    <message>
        <source>Enter a number for each sensor threshold.</source>
        <translation>أدخل رقمًا لكل حد مستشعر.</translation>
    </message>
    <message>
        <source>Enter a margin of 0 or more</source>
        <translation>أدخل هامشًا يساوي 0 أو أكثر</translation>
    </message>
    <message>
        <source>Time range needs at least one day selected.</source>
        <translation>يحتاج النطاق الزمني إلى يوم واحد محدد على الأقل.</translation>
    </message>
    <message>
        <source>Pick a security mode.</source>
        <translation>اختر وضع أمان.</translation>
    </message>
    <message>
        <source>Pick an alarm status.</source>
        <translation>اختر حالة إنذار.</translation>
    </message>
    <message>
        <source>Pick an RF sensor or remote.</source>
        <translation>اختر مستشعر RF أو جهاز تحكم.</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>اختر رمز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>يوميًا</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>يوم واحد</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 أيام</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>معكوس</translation>
    </message>
    <message>
        <source>2 cm of water</source>
        <translation>2 سم من الماء</translation>
    </message>
    <message>
        <source>IR Remote</source>
        <translation>جهاز تحكم بالأشعة تحت الحمراء</translation>
    </message>
</context>
<context>
    <name>IftPageFrame</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>IftTexts</name>
    <message>
        <source>Everyday</source>
        <translation>كل يوم</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>السبت</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>الأحد</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>الاثنين</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>الثلاثاء</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>الأربعاء</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>الخميس</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>الجمعة</translation>
    </message>
    <message>
        <source>For more than %1 seconds </source>
        <translation>لأكثر من %1 ثانية </translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>نوع غير صالح</translation>
    </message>
    <message>
        <source>Input %1 was on </source>
        <translation>كان المدخل %1 قيد التشغيل </translation>
    </message>
    <message>
        <source>Input %1 was off </source>
        <translation>كان المدخل %1 متوقفًا </translation>
    </message>
    <message>
        <source>Output %1 was on </source>
        <translation>كان المخرج %1 قيد التشغيل </translation>
    </message>
    <message>
        <source>Output %1 was off </source>
        <translation>كان المخرج %1 متوقفًا </translation>
    </message>
    <message>
        <source>Temperature is more than %1</source>
        <translation>درجة الحرارة أعلى من %1</translation>
    </message>
    <message>
        <source>Temperature is less than %1</source>
        <translation>درجة الحرارة أقل من %1</translation>
    </message>
    <message>
        <source>Humidity is more than %1</source>
        <translation>الرطوبة أعلى من %1</translation>
    </message>
    <message>
        <source>Humidity is less than %1</source>
        <translation>الرطوبة أقل من %1</translation>
    </message>
    <message>
        <source>Level meter is more than %1</source>
        <translation>مقياس المستوى أعلى من %1</translation>
    </message>
    <message>
        <source>Level meter is less than %1</source>
        <translation>مقياس المستوى أقل من %1</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>المستشعر %1</translation>
    </message>
    <message>
        <source>%1 %2 is at least %3</source>
        <translation>%1 %2 لا يقل عن %3</translation>
    </message>
    <message>
        <source>%1 %2 is less than %3</source>
        <translation>%1 %2 أقل من %3</translation>
    </message>
    <message>
        <source>Internet is connected</source>
        <translation>الإنترنت متصل</translation>
    </message>
    <message>
        <source>Internet is not connected</source>
        <translation>الإنترنت غير متصل</translation>
    </message>
    <message>
        <source>Security mode is %1</source>
        <translation>وضع الأمان %1</translation>
    </message>
    <message>
        <source>Security runtime is %1</source>
        <translation>حالة الأمان %1</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2 on %3</source>
        <translation>الوقت ليس بين %1 و%2 في %3</translation>
    </message>
    <message>
        <source>Time is between %1 and %2 on %3</source>
        <translation>الوقت بين %1 و%2 في %3</translation>
    </message>
    <message>
        <source>RF %1 triggered</source>
        <translation>تم تشغيل RF %1</translation>
    </message>
    <message>
        <source>RF remote code %1 received</source>
        <translation>تم استلام رمز جهاز التحكم RF %1</translation>
    </message>
    <message>
        <source>RF trigger</source>
        <translation>مشغّل RF</translation>
    </message>
    <message>
        <source>IR remote code #%1 received</source>
        <translation>تم استلام رمز جهاز التحكم IR #%1</translation>
    </message>
    <message>
        <source>IR remote hash %1 received</source>
        <translation>تم استلام بصمة جهاز التحكم IR %1</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>تبديل المخرج %1</translation>
    </message>
    <message>
        <source>Turn output %1 Off</source>
        <translation>إيقاف المخرج %1</translation>
    </message>
    <message>
        <source>Turn output %1 On</source>
        <translation>تشغيل المخرج %1</translation>
    </message>
    <message>
        <source> for %1 seconds</source>
        <translation> لمدة %1 ثانية</translation>
    </message>
    <message>
        <source> after %1 seconds delay</source>
        <translation> بعد تأخير %1 ثانية</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>رسالة تلقائية</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>إرسال إشعار</translation>
    </message>
    <message>
        <source>Send SMS to %1</source>
        <translation>إرسال رسالة نصية إلى %1</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>رسالة نصية سحابية</translation>
    </message>
    <message>
        <source>Call %1</source>
        <translation>الاتصال بـ %1</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>إبقاء الاتصال</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>تنبيه بمكالمة فائتة</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>الجدول %1</translation>
    </message>
    <message>
        <source>Run schedule %1</source>
        <translation>تشغيل الجدول %1</translation>
    </message>
    <message>
        <source>Scenario %1</source>
        <translation>السيناريو %1</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>تشغيل السيناريو %1</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Send IR code %1</source>
        <translation>إرسال رمز IR %1</translation>
    </message>
    <message>
        <source>Send RF code %1</source>
        <translation>إرسال رمز RF %1</translation>
    </message>
    <message>
        <source>Wait for %1 seconds</source>
        <translation>الانتظار %1 ثانية</translation>
    </message>
</context>
<context>
    <name>IftTimeoutField</name>
    <message>
        <source>for at least</source>
        <translation>لمدة لا تقل عن</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثانية</translation>
    </message>
</context>
<context>
    <name>InboxButton</name>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
</context>
<context>
    <name>InfoDialog</name>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>InviteCard</name>
    <message>
        <source>Device balance: %1 Toman</source>
        <translation>رصيد الجهاز: %1 تومان</translation>
    </message>
    <message>
        <source>Expires %1</source>
        <translation>تنتهي %1</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>قبول</translation>
    </message>
    <message>
        <source>Ownership offered to you</source>
        <translation>عُرضت عليك الملكية</translation>
    </message>
    <message>
        <source>%1 offers you ownership</source>
        <translation>يعرض عليك %1 ملكية الجهاز</translation>
    </message>
    <message>
        <source>Shared with you</source>
        <translation>تمت مشاركته معك</translation>
    </message>
    <message>
        <source>Shared with you by %1</source>
        <translation>شاركه %1 معك</translation>
    </message>
</context>
<context>
    <name>IoStateUnknown</name>
    <message>
        <source>Not reachable: state unknown</source>
        <translation>غير متاح: الحالة غير معروفة</translation>
    </message>
</context>
<context>
    <name>IrCardTexts</name>
    <message>
        <source>Temperature</source>
        <translation>درجة الحرارة</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>أخرى</translation>
    </message>
    <message>
        <source>Last sent: %1</source>
        <translation>آخر إرسال: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تم</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Tap a code to edit it.</source>
        <translation>اضغط على رمز لتعديله.</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>المرسل</translation>
    </message>
    <message>
        <source>Last received IR code</source>
        <translation>آخر رمز أشعة تحت حمراء مستلم</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>الجهاز</translation>
    </message>
    <message>
        <source>Send (hold to repeat)</source>
        <translation>إرسال (اضغط مطولاً للتكرار)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Waiting for an IR code...</source>
        <translation>بانتظار رمز أشعة تحت حمراء...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>غير متوفر</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>البروتوكول</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>البتات</translation>
    </message>
    <message>
        <source>Raw samples</source>
        <translation>العينات الخام</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>التردد</translation>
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
        <translation>مكيف</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>تلفاز</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>مروحة</translation>
    </message>
</context>
<context>
    <name>IrCodePicker</name>
    <message>
        <source>Times to send</source>
        <translation>عدد مرات الإرسال</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>اختر رمز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>لا توجد رموز أشعة تحت حمراء محفوظة. تعلّم الرموز من أجهزة التحكم أولًا.</translation>
    </message>
</context>
<context>
    <name>IrNameDialog</name>
    <message>
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message>
        <source>Code name</source>
        <translation>اسم الرمز</translation>
    </message>
    <message>
        <source>Device (optional)</source>
        <translation>الجهاز (اختياري)</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>الزر</translation>
    </message>
    <message>
        <source>AC</source>
        <translation>المكيف</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>التلفاز</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>المرسل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>IrPresetBrandV</name>
    <message>
        <source>Search models</source>
        <translation>ابحث في الطرازات</translation>
    </message>
    <message>
        <source>1 code</source>
        <translation>رمز واحد</translation>
    </message>
    <message numerus="yes">
        <source>%n codes</source>
        <translation>
            <numerusform>%Ln رموز</numerusform>
            <numerusform>رمز واحد</numerusform>
            <numerusform>رمزان</numerusform>
            <numerusform>%Ln رموز</numerusform>
            <numerusform>%Ln رمزًا</numerusform>
            <numerusform>%Ln رمز</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>لم يُعثر على شيء</translation>
    </message>
</context>
<context>
    <name>IrPresetCatalogV</name>
    <message>
        <source>IR code library</source>
        <translation>مكتبة رموز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>Search brands</source>
        <translation>ابحث في العلامات التجارية</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message numerus="yes">
        <source>%n models</source>
        <translation>
            <numerusform>%Ln طرازات</numerusform>
            <numerusform>طراز واحد</numerusform>
            <numerusform>طرازان</numerusform>
            <numerusform>%Ln طرازات</numerusform>
            <numerusform>%Ln طرازًا</numerusform>
            <numerusform>%Ln طراز</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>لم يُعثر على شيء</translation>
    </message>
    <message>
        <source>Not listed? Learn the codes from the remote instead.</source>
        <translation>غير مدرج؟ تعلّم الرموز من جهاز التحكم بدلًا من ذلك.</translation>
    </message>
</context>
<context>
    <name>IrPresetList</name>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>IrPresetModelV</name>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>اسم الجهاز</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>المرسل</translation>
    </message>
    <message>
        <source>Room for about %1 more codes (at most %2 in all)</source>
        <translation>مساحة لنحو %1 رموز أخرى (بحد أقصى %2 إجمالًا)</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>تجربة</translation>
    </message>
    <message>
        <source>Codes from SmartIR (MIT licence)</source>
        <translation>رموز من SmartIR (رخصة MIT)</translation>
    </message>
    <message>
        <source>Saving %1 of %2…</source>
        <translation>جارٍ حفظ %1 من %2…</translation>
    </message>
    <message numerus="yes">
        <source>Save %n codes</source>
        <translation>
            <numerusform>حفظ %Ln رموز</numerusform>
            <numerusform>حفظ رمز واحد</numerusform>
            <numerusform>حفظ رمزين</numerusform>
            <numerusform>حفظ %Ln رموز</numerusform>
            <numerusform>حفظ %Ln رمزًا</numerusform>
            <numerusform>حفظ %Ln رمز</numerusform>
        </translation>
    </message>
    <message>
        <source>Only %1 library slots are free</source>
        <translation>لا يوجد سوى %1 أماكن فارغة في المكتبة</translation>
    </message>
    <message>
        <source>The device&apos;s IR library is full</source>
        <translation>مكتبة الأشعة تحت الحمراء في الجهاز ممتلئة</translation>
    </message>
    <message numerus="yes">
        <source>%n codes saved</source>
        <translation>
            <numerusform>تم حفظ %Ln رموز</numerusform>
            <numerusform>تم حفظ رمز واحد</numerusform>
            <numerusform>تم حفظ رمزين</numerusform>
            <numerusform>تم حفظ %Ln رموز</numerusform>
            <numerusform>تم حفظ %Ln رمزًا</numerusform>
            <numerusform>تم حفظ %Ln رمز</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>IrRoleTexts</name>
    <message>
        <source>None</source>
        <translation>لا شيء</translation>
    </message>
    <message>
        <source>Cool %1°</source>
        <translation>تبريد %1°</translation>
    </message>
    <message>
        <source>Heat %1°</source>
        <translation>تدفئة %1°</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>الطاقة</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>تجفيف</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>مروحة</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>رفع الصوت</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>خفض الصوت</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>كتم الصوت</translation>
    </message>
    <message>
        <source>Channel up</source>
        <translation>القناة التالية</translation>
    </message>
    <message>
        <source>Channel down</source>
        <translation>القناة السابقة</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>الإدخال</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>القائمة</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>أعلى</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>أسفل</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>يسار</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>يمين</translation>
    </message>
</context>
<context>
    <name>IrSender</name>
    <message>
        <source>Built-in</source>
        <translation>مدمج</translation>
    </message>
    <message>
        <source>Blaster %1</source>
        <translation>المرسل %1</translation>
    </message>
</context>
<context>
    <name>ItemNameDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>LanguageInitV</name>
    <message>
        <source>Welcome!</source>
        <translation>مرحبًا!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>LegacyEventNameTexts</name>
    <message>
        <source>The device name leaves no room for this name in the device&apos;s reports. Shorten the device name first.</source>
        <translation>لا يترك اسم الجهاز مجالًا لهذا الاسم في تقارير الجهاز. اختصر اسم الجهاز أولًا.</translation>
    </message>
    <message>
        <source>This device&apos;s firmware drops reports for longer names. Use at most %1 Persian letters or %2 Latin characters.</source>
        <translation>تتجاهل البرامج الثابتة لهذا الجهاز التقارير ذات الأسماء الأطول. استخدم %1 حرفًا عربيًا على الأكثر أو %2 حرفًا لاتينيًا.</translation>
    </message>
</context>
<context>
    <name>LegacySensorCard</name>
    <message>
        <source>Reservoir sensor</source>
        <translation>حساس الخزان</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>المسافة</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>لتر</translation>
    </message>
    <message>
        <source>Please enter reservoir specifications</source>
        <translation>يرجى إدخال مواصفات الخزان</translation>
    </message>
</context>
<context>
    <name>LevelLookupEditor</name>
    <message>
        <source>Lookup table points</source>
        <translation>نقاط جدول التحويل</translation>
    </message>
    <message>
        <source>X is measured distance in metres; Y is fill percentage. Add at least two points; distances are sorted.</source>
        <translation>X هي المسافة المقاسة بالأمتار، وY نسبة الامتلاء. أضف نقطتين على الأقل؛ تُرتَّب المسافات.</translation>
    </message>
    <message>
        <source>Distance (m)</source>
        <translation>المسافة (م)</translation>
    </message>
    <message>
        <source>Y value (% level)</source>
        <translation>قيمة Y (% المستوى)</translation>
    </message>
    <message>
        <source>No points added yet. Add some points to create your lookup table.</source>
        <translation>لم تُضف أي نقطة بعد. أضف بعض النقاط لإنشاء جدول التحويل.</translation>
    </message>
    <message>
        <source>X (m)</source>
        <translation>X (م)</translation>
    </message>
    <message>
        <source>Update point</source>
        <translation>تحديث النقطة</translation>
    </message>
    <message>
        <source>Add point</source>
        <translation>إضافة نقطة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Enter a unique distance in metres of zero or more.</source>
        <translation>أدخل مسافة فريدة بالأمتار، صفرًا أو أكثر.</translation>
    </message>
    <message>
        <source>Enter a percentage from 0 to 100.</source>
        <translation>أدخل نسبة مئوية من 0 إلى 100.</translation>
    </message>
</context>
<context>
    <name>LoRaTexts</name>
    <message>
        <source>Sends test messages for a minute and measures both directions. Commands still go through, a little slower.</source>
        <translation>يرسل رسائل اختبار لمدة دقيقة ويقيس الاتجاهين. تبقى الأوامر تصل، أبطأ قليلًا.</translation>
    </message>
    <message>
        <source>Needs the local network</source>
        <translation>يتطلب الشبكة المحلية</translation>
    </message>
    <message>
        <source>The other device did not answer the test.</source>
        <translation>لم يُجب الجهاز الآخر على الاختبار.</translation>
    </message>
    <message>
        <source>Checking the other device…</source>
        <translation>جارٍ فحص الجهاز الآخر…</translation>
    </message>
    <message>
        <source>Test stopped</source>
        <translation>توقف الاختبار</translation>
    </message>
    <message>
        <source>Test finished</source>
        <translation>انتهى الاختبار</translation>
    </message>
    <message>
        <source>Signal here</source>
        <translation>الإشارة هنا</translation>
    </message>
    <message>
        <source>Signal at the other end</source>
        <translation>الإشارة في الطرف الآخر</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Test link</source>
        <translation>اختبار الاتصال</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>مطفأ</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Signal %1</source>
        <translation>الإشارة %1</translation>
    </message>
    <message>
        <source>Not heard since restart</source>
        <translation>لم يُسمع منذ إعادة التشغيل</translation>
    </message>
    <message>
        <source>Range and channel</source>
        <translation>المدى والقناة</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>المدى</translation>
    </message>
    <message>
        <source>Set by the installer. Choose a preset to replace it.</source>
        <translation>ضبطه المُركِّب. اختر إعدادًا مسبقًا لاستبداله.</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>القناة</translation>
    </message>
    <message>
        <source>Use the shortest range that reaches all nodes; longer ones slow everything. Check with Test link first.</source>
        <translation>استخدم أقصر مدى يصل إلى كل العُقد؛ المدى الأطول يبطئ كل شيء. تحقّق أولًا باختبار الاتصال.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>تطبيق</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 ثانية</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 دقيقة</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ساعة</translation>
    </message>
    <message>
        <source>Request timed out.</source>
        <translation>انتهت مهلة الطلب.</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>أخرى</translation>
    </message>
    <message>
        <source>Channel A</source>
        <translation>القناة A</translation>
    </message>
    <message>
        <source>Channel B</source>
        <translation>القناة B</translation>
    </message>
    <message>
        <source>%1 MHz</source>
        <translation>%1 ميغاهرتز</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>مخصص</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>قياسي</translation>
    </message>
    <message>
        <source>Long</source>
        <comment>LoRa range preset</comment>
        <translation>بعيد</translation>
    </message>
    <message>
        <source>Max</source>
        <comment>LoRa range preset</comment>
        <translation>أقصى</translation>
    </message>
    <message>
        <source>Ultra</source>
        <comment>LoRa range preset</comment>
        <translation>فائق</translation>
    </message>
    <message>
        <source>Changing the base and all nodes. This can take up to about 3 minutes.</source>
        <translation>جارٍ تغيير القاعدة وكل العُقد. قد يستغرق ذلك حتى 3 دقائق تقريبًا.</translation>
    </message>
    <message>
        <source>Range changed.</source>
        <translation>تغيّر المدى.</translation>
    </message>
    <message>
        <source>Failed: node %1 did not answer. Everything stayed on the previous setting.</source>
        <translation>فشل: لم تُجب العقدة %1. بقي كل شيء على الإعداد السابق.</translation>
    </message>
    <message>
        <source>Failed. Everything stayed on the previous setting.</source>
        <translation>فشل. بقي كل شيء على الإعداد السابق.</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>القاعدة</translation>
    </message>
    <message>
        <source>Node %1</source>
        <translation>العقدة %1</translation>
    </message>
    <message>
        <source>Heard %1 ago</source>
        <translation>سُمع قبل %1</translation>
    </message>
    <message>
        <source>%1 of %2 answered</source>
        <translation>أُجيب %1 من %2</translation>
    </message>
    <message>
        <source>Testing · %1 of %2</source>
        <translation>جارٍ الاختبار · %1 من %2</translation>
    </message>
    <message>
        <source>Too few answers to judge. Longer ranges send fewer test messages.</source>
        <translation>الإجابات أقل من أن يُحكم بها. المدى الأطول يرسل رسائل اختبار أقل.</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>جيد</translation>
    </message>
    <message>
        <source>Weak: it works, with little margin</source>
        <translation>ضعيف: يعمل، بهامش قليل</translation>
    </message>
    <message>
        <source>Unreliable: many messages are lost</source>
        <translation>غير موثوق: تضيع رسائل كثيرة</translation>
    </message>
    <message>
        <source>Factory setting · instant</source>
        <translation>إعداد المصنع · فوري</translation>
    </message>
    <message>
        <source>About 2× range · ~1 s delay</source>
        <translation>نحو ضعفي المدى · تأخير ~1 ث</translation>
    </message>
    <message>
        <source>About 3× range · ~4 s delay</source>
        <translation>نحو 3 أضعاف المدى · تأخير ~4 ث</translation>
    </message>
    <message>
        <source>About 4× range · ~15 s delay</source>
        <translation>نحو 4 أضعاف المدى · تأخير ~15 ث</translation>
    </message>
    <message>
        <source>A range change is already running.</source>
        <translation>تغيير للمدى قيد التنفيذ بالفعل.</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>الراديو</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>الاتصالات</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>No links.</source>
        <translation>لا توجد اتصالات.</translation>
    </message>
</context>
<context>
    <name>LocalAuthService</name>
    <message>
        <source>Local password is too long</source>
        <translation>كلمة المرور المحلية طويلة جداً</translation>
    </message>
    <message>
        <source>Local password update failed</source>
        <translation>فشل تحديث كلمة المرور المحلية</translation>
    </message>
    <message>
        <source>Password is too long.</source>
        <translation>كلمة المرور طويلة جداً.</translation>
    </message>
    <message>
        <source>Could not check local password for %1</source>
        <translation>تعذّر التحقق من كلمة المرور المحلية لـ %1</translation>
    </message>
    <message>
        <source>Could not check password. Try again or cancel.</source>
        <translation>تعذّر التحقق من كلمة المرور. حاول مرة أخرى أو ألغِ.</translation>
    </message>
    <message>
        <source>Wrong local password for %1</source>
        <translation>كلمة المرور المحلية لـ %1 غير صحيحة</translation>
    </message>
    <message>
        <source>Wrong password. Try again or cancel.</source>
        <translation>كلمة المرور غير صحيحة. حاول مرة أخرى أو ألغِ.</translation>
    </message>
    <message>
        <source>Local password accepted for %1</source>
        <translation>تم قبول كلمة المرور المحلية لـ %1</translation>
    </message>
    <message>
        <source>%1 was not found at %2</source>
        <translation>لم يتم العثور على %1 في %2</translation>
    </message>
    <message>
        <source>The module was not found at its address. Try again or cancel.</source>
        <translation>لم يتم العثور على الوحدة في عنوانها. حاول مرة أخرى أو ألغِ.</translation>
    </message>
</context>
<context>
    <name>LocalPasswordDialog</name>
    <message>
        <source>Local password</source>
        <translation>كلمة المرور المحلية</translation>
    </message>
    <message>
        <source>Set local password for %1.</source>
        <translation>تعيين كلمة المرور المحلية لـ %1.</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>كلمة مرور جديدة</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>إظهار كلمة المرور</translation>
    </message>
    <message>
        <source>Leave empty to disable</source>
        <translation>اتركه فارغًا للتعطيل</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>إخفاء كلمة المرور</translation>
    </message>
</context>
<context>
    <name>LocationDrawerSection</name>
    <message>
        <source>Locations</source>
        <translation>المواقع</translation>
    </message>
    <message>
        <source>Sort modules</source>
        <translation>ترتيب الوحدات</translation>
    </message>
    <message>
        <source>Manage locations</source>
        <translation>إدارة المواقع</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>يدوي</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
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
        <source>Edit manual order</source>
        <translation>تعديل الترتيب اليدوي</translation>
    </message>
</context>
<context>
    <name>LocationEmptyState</name>
    <message>
        <source>No modules in this location</source>
        <translation>لا توجد وحدات في هذا الموقع</translation>
    </message>
</context>
<context>
    <name>LoginGetPhoneV</name>
    <message>
        <source>Please enter your phone number</source>
        <translation>يرجى إدخال رقم هاتفك</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>رقم هاتف غير صالح</translation>
    </message>
    <message>
        <source>Entering Demo Mode...</source>
        <translation>جارٍ الدخول إلى الوضع التجريبي...</translation>
    </message>
    <message>
        <source>Requesting login code</source>
        <translation>جارٍ طلب رمز الدخول</translation>
    </message>
    <message>
        <source>Entering Offline Mode...</source>
        <translation>جارٍ الدخول إلى وضع عدم الاتصال...</translation>
    </message>
    <message>
        <source>Offline Mode</source>
        <translation>وضع عدم الاتصال</translation>
    </message>
    <message>
        <source>In Offline Mode:</source>
        <translation>في وضع عدم الاتصال:</translation>
    </message>
    <message>
        <source>Control devices on your local WiFi network</source>
        <translation>التحكم في الأجهزة على شبكة Wi-Fi المحلية</translation>
    </message>
    <message>
        <source>Discover devices automatically</source>
        <translation>اكتشاف الأجهزة تلقائيًا</translation>
    </message>
    <message>
        <source>No remote access from outside your network, LAN access only</source>
        <translation>لا وصول عن بُعد من خارج شبكتك، الوصول عبر الشبكة المحلية فقط</translation>
    </message>
    <message>
        <source>No cloud features (Events, etc.)</source>
        <translation>لا ميزات سحابية (الأحداث وغيرها)</translation>
    </message>
    <message>
        <source>No push notifications</source>
        <translation>لا إشعارات فورية</translation>
    </message>
    <message>
        <source>You can sign in with your phone number later to enable all features.</source>
        <translation>يمكنك تسجيل الدخول برقم هاتفك لاحقًا لتفعيل جميع الميزات.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Continue Offline</source>
        <translation>المتابعة دون اتصال</translation>
    </message>
    <message>
        <source>Phone Login</source>
        <translation>تسجيل الدخول بالهاتف</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>مرحبًا!</translation>
    </message>
    <message>
        <source>Enter your phone number to sign in to the application.</source>
        <translation>أدخل رقم هاتفك لتسجيل الدخول إلى التطبيق.</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>أو</translation>
    </message>
    <message>
        <source>Use Offline Mode</source>
        <translation>استخدام وضع عدم الاتصال</translation>
    </message>
    <message>
        <source>Control devices on your local network without internet</source>
        <translation>التحكم في الأجهزة على شبكتك المحلية دون إنترنت</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>الدعم</translation>
    </message>
</context>
<context>
    <name>LoginLegalLinks</name>
    <message>
        <source>By continuing, you agree to our </source>
        <translation>بالمتابعة، فإنك توافق على </translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>الشروط</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
</context>
<context>
    <name>MQTTEV</name>
    <message>
        <source>MQTT settings</source>
        <translation>إعدادات MQTT</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>الخادم</translation>
    </message>
    <message>
        <source>User</source>
        <translation>المستخدم</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>MarketingNotificationsTile</name>
    <message>
        <source>Couldn&apos;t save notification preference.</source>
        <translation>تعذّر حفظ تفضيل الإشعارات.</translation>
    </message>
    <message>
        <source>News and offers</source>
        <translation>الأخبار والعروض</translation>
    </message>
    <message>
        <source>Receive optional product news and promotions.</source>
        <translation>تلقّي أخبار المنتجات والعروض الترويجية الاختيارية.</translation>
    </message>
</context>
<context>
    <name>MemberPaidAlertsV</name>
    <message>
        <source>Alerts you turn on here are paid from this device&apos;s balance. The member is notified when you turn one on.</source>
        <translation>تُدفع التنبيهات التي تفعّلها هنا من رصيد هذا الجهاز. يتم إعلام العضو عند تفعيل أي منها.</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>مكالمة سحابية</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>رسالة سحابية</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطأ في حفظ التغييرات</translation>
    </message>
</context>
<context>
    <name>ModbusSettingsV</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Modbus settings</source>
        <translation>إعدادات Modbus</translation>
    </message>
    <message>
        <source>Enter slave ID</source>
        <translation>أدخل معرّف التابع</translation>
    </message>
    <message>
        <source>Slave ID must be numeric</source>
        <translation>يجب أن يكون معرّف التابع رقمًا</translation>
    </message>
    <message>
        <source>Slave ID must be positive</source>
        <translation>يجب أن يكون معرّف التابع موجبًا</translation>
    </message>
    <message>
        <source>Enter baud rate</source>
        <translation>أدخل معدل الباود</translation>
    </message>
    <message>
        <source>Baud rate must be numeric</source>
        <translation>يجب أن يكون معدل الباود رقمًا</translation>
    </message>
    <message>
        <source>Baud rate must be at least 9600</source>
        <translation>يجب ألا يقل معدل الباود عن 9600</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Modbus slave (server) settings</source>
        <translation>إعدادات تابع Modbus (الخادم)</translation>
    </message>
    <message>
        <source>Slave ID</source>
        <translation>معرّف التابع</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>معدل الباود</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>تم بنجاح</translation>
    </message>
</context>
<context>
    <name>ModuleDetailsV</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>الوحدة</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>المخارج</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>المداخل</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>درجة الحرارة</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>الرطوبة</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>المستشعرات</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>لتغيير هذا الإعداد، اتصل بشبكة Wi‑Fi المحلية للجهاز</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>يلزم اتصال محلي</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>هذا الجهاز غير متصل بالإنترنت. انتقل أولًا إلى إعدادات الاتصال بالإنترنت.</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>الجداول الزمنية</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>إذا-فإن</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>الأتمتة</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>الإعدادات العامة</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>إعدادات الشبكة</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>الاتصال بالإنترنت</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>ضبط الوقت</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>إشارات RF</translation>
    </message>
    <message>
        <source>Zones &amp; Keyfobs</source>
        <translation>المناطق وأجهزة التحكم</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>إعدادات الأمان</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>المشاركة</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>خادم Modbus</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>معلومات الجهاز</translation>
    </message>
</context>
<context>
    <name>ModuleDetailsV2</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>History</source>
        <translation>السجل</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>إذا-فإن</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>الجداول الزمنية</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>بدون مجموعة</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>All groups</source>
        <translation>كل المجموعات</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>إدارة المجموعات</translation>
    </message>
</context>
<context>
    <name>ModuleDinsEV</name>
    <message>
        <source>Input Settings</source>
        <translation>إعدادات المدخل</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Input name</source>
        <translation>اسم المدخل</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message>
        <source>Input %1 type</source>
        <translation>نوع المدخل %1</translation>
    </message>
    <message>
        <source>Please select input type</source>
        <translation>يرجى اختيار نوع المدخل</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر المخرج</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>لم تتم إضافة مخارج بعد</translation>
    </message>
    <message>
        <source>Inverted input logic</source>
        <translation>منطق الإدخال المعكوس</translation>
    </message>
    <message>
        <source>Inching time (seconds)</source>
        <translation>مدة النبضة (ثوانٍ)</translation>
    </message>
    <message>
        <source>Leave empty to disable timed input behavior.</source>
        <translation>اتركه فارغًا لتعطيل سلوك الإدخال المؤقت.</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
</context>
<context>
    <name>ModuleDinsV</name>
    <message>
        <source>Inputs</source>
        <translation>المدخلات</translation>
    </message>
    <message>
        <source>No inputs available</source>
        <translation>لا توجد مدخلات</translation>
    </message>
</context>
<context>
    <name>ModuleDoutsEV</name>
    <message>
        <source>Output Settings</source>
        <translation>إعدادات المخرج</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Output name</source>
        <translation>اسم المخرج</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>الحالة عند التشغيل</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>معكوس</translation>
    </message>
</context>
<context>
    <name>ModuleInfoV</name>
    <message>
        <source>None</source>
        <translation>لا شيء</translation>
    </message>
    <message>
        <source>Software reset</source>
        <translation>إعادة تشغيل برمجية</translation>
    </message>
    <message>
        <source>Watchdog</source>
        <translation>مؤقت المراقبة</translation>
    </message>
    <message>
        <source>Brownout</source>
        <translation>انخفاض الجهد</translation>
    </message>
    <message>
        <source>Exception</source>
        <translation>استثناء</translation>
    </message>
    <message>
        <source>Stack overflow</source>
        <translation>تجاوز المكدس</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>أخرى</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>معلومات الجهاز</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>مشاركة</translation>
    </message>
    <message>
        <source>Stop live updates</source>
        <translation>إيقاف التحديث المباشر</translation>
    </message>
    <message>
        <source>Refresh (long-press for live)</source>
        <translation>تحديث (اضغط مطولاً للتحديث المباشر)</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>Wi‑Fi</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>الاتصال المحلي نشط؛ قد تُبلغ هذه البرامج الثابتة القديمة عن حالة Wi-Fi بشكل خاطئ</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>الإنترنت</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>غير معروف حالياً</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>الاتصال المحلي</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>الشبكة</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>مسجّل</translation>
    </message>
    <message>
        <source>Not registered</source>
        <translation>غير مسجّل</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>بيانات الجوال</translation>
    </message>
    <message>
        <source>GPRS internet</source>
        <translation>إنترنت GPRS</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS متصل، لكن بيانات الإنترنت تفشل.</translation>
    </message>
    <message>
        <source>Roaming</source>
        <translation>التجوال</translation>
    </message>
    <message>
        <source>SMS pending</source>
        <translation>رسالة قصيرة معلّقة</translation>
    </message>
    <message>
        <source>Ringing</source>
        <translation>يرن</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>IP المحلي</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>الاتصال</translation>
    </message>
    <message>
        <source>Status unavailable</source>
        <translation>الحالة غير متوفرة</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>الإشارة</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>الشبكة الخلوية</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>إصدار البرنامج الثابت</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>إصدار العتاد</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>مدة التشغيل</translation>
    </message>
    <message>
        <source>Device time</source>
        <translation>وقت الجهاز</translation>
    </message>
    <message>
        <source>Last reset</source>
        <translation>آخر إعادة تشغيل</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>تم نسخ %1</translation>
    </message>
    <message>
        <source>Reboot device</source>
        <translation>إعادة تشغيل الجهاز</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>إعادة التشغيل</translation>
    </message>
    <message>
        <source>Reboot this device now?</source>
        <translation>هل تريد إعادة تشغيل هذا الجهاز الآن؟</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
</context>
<context>
    <name>ModuleNetworkSettingsV</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Network Setup</source>
        <translation>إعداد الشبكة</translation>
    </message>
    <message>
        <source>How would you communicate with the device?</source>
        <translation>كيف تريد التواصل مع الجهاز؟</translation>
    </message>
    <message>
        <source>Choose one of the options below</source>
        <translation>اختر أحد الخيارات أدناه</translation>
    </message>
    <message>
        <source>WiFi Name</source>
        <translation>اسم شبكة WiFi</translation>
    </message>
    <message>
        <source>e.g. MyHomeWiFi</source>
        <translation>مثلًا MyHomeWiFi</translation>
    </message>
    <message>
        <source>Too long for the device: use at most 31 English or 15 Persian letters</source>
        <translation>طويل جدًا بالنسبة للجهاز: استخدم 31 حرفًا إنجليزيًا أو 15 حرفًا فارسيًا على الأكثر</translation>
    </message>
    <message>
        <source>Field cannot be empty</source>
        <translation>لا يمكن ترك الحقل فارغًا</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>الإعدادات المتقدمة</translation>
    </message>
    <message>
        <source>Connect to WiFi</source>
        <translation>الاتصال بشبكة WiFi</translation>
    </message>
    <message>
        <source>Device will connect to your home or office WiFi</source>
        <translation>سيتصل الجهاز بشبكة WiFi في منزلك أو مكتبك</translation>
    </message>
    <message>
        <source>Create Hotspot</source>
        <translation>إنشاء نقطة اتصال</translation>
    </message>
    <message>
        <source>Device creates its own network</source>
        <translation>ينشئ الجهاز شبكته الخاصة</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Password must be at least 8 characters</source>
        <translation>يجب أن تتكون كلمة المرور من 8 أحرف على الأقل</translation>
    </message>
    <message>
        <source>Network Name</source>
        <translation>اسم الشبكة</translation>
    </message>
    <message>
        <source>Choose a name for your network</source>
        <translation>اختر اسمًا لشبكتك</translation>
    </message>
    <message>
        <source>No password is required for this network</source>
        <translation>لا تحتاج هذه الشبكة إلى كلمة مرور</translation>
    </message>
    <message>
        <source>Choose a strong password (min 8 chars)</source>
        <translation>اختر كلمة مرور قوية (8 أحرف على الأقل)</translation>
    </message>
    <message>
        <source>Enter the WiFi password</source>
        <translation>أدخل كلمة مرور WiFi</translation>
    </message>
    <message>
        <source>The Device will create a Wi‑Fi network named &apos;%1&apos;. Connect your phone to this network to access the device.</source>
        <translation>سينشئ الجهاز شبكة Wi‑Fi باسم &apos;%1&apos;. اتصل بهذه الشبكة من هاتفك للوصول إلى الجهاز.</translation>
    </message>
    <message>
        <source>your device</source>
        <translation>جهازك</translation>
    </message>
    <message>
        <source>Device will join &apos;%1&apos; network and be accessible through your router.</source>
        <translation>سينضم الجهاز إلى شبكة &apos;%1&apos; ويمكن الوصول إليه عبر الموجّه.</translation>
    </message>
    <message>
        <source>selected network</source>
        <translation>الشبكة المحددة</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>عنوان IP ثابت</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>عنوان IP للبوابة</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>خطأ في تهيئة الوحدة</translation>
    </message>
</context>
<context>
    <name>ModuleSectionV</name>
    <message>
        <source>Open device details</source>
        <translation>فتح تفاصيل الجهاز</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>المخارج</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>لا توجد بيانات</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>المواقع</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>إخفاء</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>للتحديث، يجب أن تكون متصلاً بشبكة Wi‑Fi المحلية للجهاز.</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>تحديث برنامج الجهاز</translation>
    </message>
</context>
<context>
    <name>ModuleSettingsV</name>
    <message>
        <source>The device is unreachable: only Sharing and Device info are available until it is back.</source>
        <translation>الجهاز غير قابل للوصول: المشاركة ومعلومات الجهاز فقط متاحة حتى يعود.</translation>
    </message>
    <message>
        <source>First connect the device to a router/modem</source>
        <translation>اربط الجهاز أولًا بموجّه/مودم</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>هذا الجهاز غير متصل بالإنترنت. انتقل أولًا إلى إعدادات الاتصال بالإنترنت.</translation>
    </message>
    <message>
        <source>Local password cleared</source>
        <translation>تم مسح كلمة المرور المحلية</translation>
    </message>
    <message>
        <source>Local password saved</source>
        <translation>تم حفظ كلمة المرور المحلية</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>خطأ في تهيئة الوحدة</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Local only</source>
        <translation>محلي فقط</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>متصل بالإنترنت</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>غير قابل للوصول</translation>
    </message>
    <message>
        <source>Device settings</source>
        <translation>إعدادات الجهاز</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>الإعدادات العامة</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>إعدادات الشبكة</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>المداخل</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>الأحداث</translation>
    </message>
    <message>
        <source>General</source>
        <translation>عام</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>الاتصال بالإنترنت</translation>
    </message>
    <message>
        <source>MQTT settings</source>
        <translation>إعدادات MQTT</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>خادم Modbus</translation>
    </message>
    <message>
        <source>Local password</source>
        <translation>كلمة المرور المحلية</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>المشاركة</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>الاتصال</translation>
    </message>
    <message>
        <source>Zones &amp; Keyfobs</source>
        <translation>المناطق وأجهزة التحكم</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>إعدادات الأمان</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>وحدات التحكم المتقدمة</translation>
    </message>
    <message>
        <source>IR remotes</source>
        <translation>أجهزة التحكم بالأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>إشارات RF</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>الأتمتة</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>مستخدمو SIM</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>ضبط الوقت</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>معلومات الجهاز</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>الجهاز</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>لتغيير هذا الإعداد، اتصل بشبكة Wi‑Fi المحلية للجهاز</translation>
    </message>
</context>
<context>
    <name>ModuleUpdateV</name>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>الإصدار الحالي</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>أحدث إصدار</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>اتصال مباشر</translation>
    </message>
    <message>
        <source>Downloading latest firmware</source>
        <translation>جارٍ تنزيل أحدث برنامج ثابت</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>جارٍ التحديث</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Server connection error</source>
        <translation>خطأ في الاتصال بالخادم</translation>
    </message>
    <message>
        <source>Update completed successfully</source>
        <translation>اكتمل التحديث بنجاح</translation>
    </message>
    <message>
        <source>Update requires WiFi connection to module</source>
        <translation>يتطلب التحديث اتصال WiFi بالوحدة</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>فشل التحديث</translation>
    </message>
</context>
<context>
    <name>ModuleVM</name>
    <message>
        <source>Input %1</source>
        <translation>المدخل %1</translation>
    </message>
</context>
<context>
    <name>NetworkForms</name>
    <message>
        <source>Hide password</source>
        <translation>إخفاء كلمة المرور</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>إظهار كلمة المرور</translation>
    </message>
</context>
<context>
    <name>NetworkRow</name>
    <message>
        <source>Password required</source>
        <translation>كلمة المرور مطلوبة</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>شبكة مفتوحة</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>محدد</translation>
    </message>
</context>
<context>
    <name>NetworkScanPanel</name>
    <message>
        <source>Scanning nearby networks…</source>
        <translation>جارٍ البحث عن الشبكات القريبة…</translation>
    </message>
    <message>
        <source>Scan networks</source>
        <translation>البحث عن الشبكات</translation>
    </message>
    <message>
        <source>Couldn’t scan networks. You can still enter the Wi-Fi name manually.</source>
        <translation>تعذّر البحث عن الشبكات. لا يزال بإمكانك إدخال اسم Wi-Fi يدويًا.</translation>
    </message>
    <message>
        <source>No networks found. Move closer to your router and try again.</source>
        <translation>لم يتم العثور على شبكات. اقترب من الموجّه وحاول مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>NewSupportTicketV</name>
    <message>
        <source>Ask for help</source>
        <translation>طلب المساعدة</translation>
    </message>
    <message>
        <source>New conversation</source>
        <translation>محادثة جديدة</translation>
    </message>
    <message>
        <source>What can we help with?</source>
        <translation>بماذا يمكننا مساعدتك؟</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>تصبح رسالتك طلب دعم يمكنك العودة إليه في أي وقت.</translation>
    </message>
    <message>
        <source>Type of help</source>
        <translation>نوع المساعدة</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>الجهاز المرتبط (اختياري)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>الموضوع</translation>
    </message>
    <message>
        <source>For example: Device goes offline every evening</source>
        <translation>مثال: يصبح الجهاز غير متصل كل مساء</translation>
    </message>
    <message>
        <source>What happened?</source>
        <translation>ماذا حدث؟</translation>
    </message>
    <message>
        <source>Tell us what you expected, what you saw, and what you already tried.</source>
        <translation>أخبرنا بما توقعته وما رأيته وما جربته بالفعل.</translation>
    </message>
    <message>
        <source>Retry sends the request as first submitted.</source>
        <translation>تعيد المحاولة إرسال الطلب كما أُرسل أول مرة.</translation>
    </message>
    <message>
        <source>Create support request</source>
        <translation>إنشاء طلب دعم</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>لم يتم اختيار جهاز</translation>
    </message>
    <message>
        <source>Please enter a subject</source>
        <translation>يرجى إدخال الموضوع</translation>
    </message>
    <message>
        <source>Please enter a description</source>
        <translation>يرجى إدخال وصف</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>تم إنشاء طلب الدعم</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV</name>
    <message>
        <source>Notification Settings</source>
        <translation>إعدادات الإشعارات</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>صفارة الإنذار</translation>
    </message>
    <message>
        <source>Alarm Status Change</source>
        <translation>تغيير حالة الإنذار</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>تذكير</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>رسالة</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>مكالمة</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>The signed-in account has changed. Open this screen again to change its notifications.</source>
        <translation>تغيّر الحساب المسجَّل دخوله. افتح هذه الشاشة مرة أخرى لتغيير إشعاراته.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV2</name>
    <message>
        <source>Notification Settings</source>
        <translation>إعدادات الإشعارات</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>Manage locally</source>
        <translation>الإدارة محليًا</translation>
    </message>
    <message>
        <source>Only the device owner can manage this setting.</source>
        <translation>لا يمكن إدارة هذا الإعداد إلا لمالك الجهاز.</translation>
    </message>
    <message>
        <source>Could not load this setting. Retry.</source>
        <translation>تعذّر تحميل هذا الإعداد. أعد المحاولة.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Toman</source>
        <comment>currency in fa and ar</comment>
        <translation>تومان</translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation>الرصيد الحالي</translation>
    </message>
    <message>
        <source>SMS and call alerts of this device are paid from this balance.</source>
        <translation>تُدفع تنبيهات الرسائل والمكالمات لهذا الجهاز من هذا الرصيد.</translation>
    </message>
    <message>
        <source>Buy SMS and call charge</source>
        <translation>شراء رصيد الرسائل والمكالمات</translation>
    </message>
    <message>
        <source>Alert Rules</source>
        <translation>قواعد التنبيه</translation>
    </message>
    <message>
        <source>Cloud notifications</source>
        <translation>الإشعارات السحابية</translation>
    </message>
    <message>
        <source>Direct SIM notifications</source>
        <translation>إشعارات SIM المباشرة</translation>
    </message>
    <message>
        <source>Members&apos; SMS and call alerts</source>
        <translation>تنبيهات الرسائل والمكالمات للأعضاء</translation>
    </message>
    <message>
        <source>No SMS or call alerts</source>
        <translation>لا توجد تنبيهات رسائل أو مكالمات</translation>
    </message>
    <message>
        <source>SMS: </source>
        <translation>الرسائل: </translation>
    </message>
    <message>
        <source> · Call: </source>
        <translation> · المكالمات: </translation>
    </message>
    <message>
        <source>Choose the alert methods for each event type. Cloud SMS and cloud calls are paid from the device&apos;s SMS/call credit; push notifications are free.</source>
        <translation>هنا تُضبط قنوات كل نوع من التنبيهات. القنوات المميّزة بعلامة $ تستهلك الرصيد.</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV2State</name>
    <message>
        <source>Alarm Triggered</source>
        <translation>تم تشغيل الإنذار</translation>
    </message>
    <message>
        <source>Alarm Armed</source>
        <translation>تم تفعيل الإنذار</translation>
    </message>
    <message>
        <source>Alarm Disarmed</source>
        <translation>تم إلغاء تفعيل الإنذار</translation>
    </message>
    <message>
        <source>Schedule ran</source>
        <translation>تم تنفيذ الجدول</translation>
    </message>
    <message>
        <source>Schedule Recovered</source>
        <translation>استُعيد الجدول بعد انقطاع الكهرباء</translation>
    </message>
    <message>
        <source>If-Then rule ran</source>
        <translation>تم تنفيذ قاعدة إذا-ثم</translation>
    </message>
    <message>
        <source>Push Notification</source>
        <translation>إشعار فوري</translation>
    </message>
    <message>
        <source>Instant alerts to your phone</source>
        <translation>تنبيهات فورية إلى هاتفك</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>رسالة سحابية</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>رسالة عبر الخادم السحابي (تستهلك الرصيد)</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>مكالمة سحابية</translation>
    </message>
    <message>
        <source>Voice call via cloud server (uses credit)</source>
        <translation>مكالمة صوتية عبر الخادم السحابي (تستهلك الرصيد)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>رسالة</translation>
    </message>
    <message>
        <source>Direct SMS via the device SIM.</source>
        <translation>رسالة مباشرة عبر شريحة SIM في الجهاز.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>مكالمة</translation>
    </message>
    <message>
        <source>Direct call via the device SIM.</source>
        <translation>مكالمة مباشرة عبر شريحة SIM في الجهاز.</translation>
    </message>
    <message>
        <source>Loading settings…</source>
        <translation>جارٍ تحميل الإعدادات…</translation>
    </message>
    <message>
        <source>Unavailable. Check the connection and retry.</source>
        <translation>غير متاح. تحقّق من الاتصال وأعد المحاولة.</translation>
    </message>
    <message>
        <source>Connect locally to manage this setting.</source>
        <translation>اتصل محليًا لإدارة هذا الإعداد.</translation>
    </message>
    <message>
        <source>Only the device owner can manage this setting.</source>
        <translation>لا يمكن إدارة هذا الإعداد إلا لمالك الجهاز.</translation>
    </message>
    <message>
        <source>Could not load this setting. Retry.</source>
        <translation>تعذّر تحميل هذا الإعداد. أعد المحاولة.</translation>
    </message>
    <message>
        <source>No route is currently available.</source>
        <translation>لا يتوفر مسار حاليًا.</translation>
    </message>
    <message>
        <source>Cloud notification settings are unavailable. Reload and try again.</source>
        <translation>إعدادات الإشعارات السحابية غير متاحة. أعد التحميل وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Direct SIM settings are not loaded. Reload and try again.</source>
        <translation>لم يتم تحميل إعدادات SIM المباشرة. أعد التحميل وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>لتغيير هذا الإعداد، اتصل بشبكة Wi‑Fi المحلية للجهاز</translation>
    </message>
    <message>
        <source>Direct SIM settings are currently unavailable.</source>
        <translation>إعدادات SIM المباشرة غير متاحة حاليًا.</translation>
    </message>
    <message>
        <source>Some changes may have been applied. Settings were reloaded; review them before trying again.</source>
        <translation>ربما طُبّقت بعض التغييرات. أُعيد تحميل الإعدادات؛ راجعها قبل المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطأ في حفظ التغييرات</translation>
    </message>
</context>
<context>
    <name>NotificationsV</name>
    <message>
        <source>Mark all read</source>
        <translation>تعليم الكل كمقروء</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>تحميل المزيد</translation>
    </message>
    <message>
        <source>You&apos;re all caught up</source>
        <translation>لقد اطلعت على كل شيء</translation>
    </message>
    <message>
        <source>Device, support, and account updates will appear here.</source>
        <translation>ستظهر هنا تحديثات الأجهزة والدعم والحساب.</translation>
    </message>
</context>
<context>
    <name>PendingEnrollmentPanel</name>
    <message>
        <source>Automatic setup could not be saved or restored. Reconnect to the device locally and retry from Internet connection settings.</source>
        <translation>تعذّر حفظ الإعداد التلقائي أو استعادته. اتصل بالجهاز محليًا وأعد المحاولة من إعدادات اتصال الإنترنت.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>PhoneDigits</name>
    <message>
        <source>A phone number is empty. Enter its digits or remove it.</source>
        <translation>أحد أرقام الهاتف فارغ. أدخل أرقامه أو احذفه.</translation>
    </message>
    <message>
        <source>The phone number &quot;%1&quot; has no digits. Enter its digits or remove it.</source>
        <translation>رقم الهاتف «%1» لا يحتوي على أي أرقام. أدخل أرقامه أو احذفه.</translation>
    </message>
</context>
<context>
    <name>PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
</context>
<context>
    <name>PinCodeVerificationV</name>
    <message>
        <source>Incorrect second password. The SMS code was accepted, but the account password did not match.</source>
        <translation>كلمة المرور الثانية غير صحيحة. تم قبول رمز الرسالة القصيرة، لكن كلمة مرور الحساب لم تتطابق.</translation>
    </message>
    <message>
        <source>The code must be a number.</source>
        <translation>يجب أن يكون الرمز رقمًا.</translation>
    </message>
    <message>
        <source>Second password required</source>
        <translation>كلمة المرور الثانية مطلوبة</translation>
    </message>
    <message>
        <source>SMS code accepted. This account also has a second password set for extra protection.</source>
        <translation>تم قبول رمز الرسالة القصيرة. لهذا الحساب أيضًا كلمة مرور ثانية لحماية إضافية.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Enter second password</source>
        <translation>أدخل كلمة المرور الثانية</translation>
    </message>
    <message>
        <source>Password is required for this account</source>
        <translation>كلمة المرور مطلوبة لهذا الحساب</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Verify Phone Number</source>
        <translation>تأكيد رقم الهاتف</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>أدخل رمز التحقق</translation>
    </message>
    <message>
        <source>We sent the verification code to </source>
        <translation>أرسلنا رمز التحقق إلى </translation>
    </message>
    <message>
        <source>Please enter the correct verification code</source>
        <translation>يرجى إدخال رمز التحقق الصحيح</translation>
    </message>
    <message>
        <source>Resend verification code</source>
        <translation>إعادة إرسال رمز التحقق</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>الدعم</translation>
    </message>
</context>
<context>
    <name>PrivacyOptionsSheet</name>
    <message>
        <source>Privacy</source>
        <translation>الخصوصية</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
    <message>
        <source>Privacy Choices</source>
        <translation>خيارات الخصوصية</translation>
    </message>
</context>
<context>
    <name>PullToRefresh</name>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
</context>
<context>
    <name>QELvoAlignV</name>
    <message>
        <source>Align the sensor</source>
        <translation>ضبط اتجاه الحساس</translation>
    </message>
    <message>
        <source>Tilt the sensor slowly forward and back. Stop where the quality is highest.</source>
        <translation>أمِل الحساس ببطء إلى الأمام والخلف. توقف حيث تكون الجودة أعلى.</translation>
    </message>
    <message>
        <source>Then tilt it slowly left and right. Stop at the highest quality again and fix it there.</source>
        <translation>ثم أمِله ببطء يمينًا ويسارًا. توقف مجددًا عند أعلى جودة وثبّته هناك.</translation>
    </message>
    <message>
        <source>Move in small steps and wait about two seconds at each one: the quality follows a moment later.</source>
        <translation>تحرّك بخطوات صغيرة وانتظر نحو ثانيتين عند كل خطوة: تتبعها الجودة بعد لحظة.</translation>
    </message>
</context>
<context>
    <name>QELvoInstallGuideV</name>
    <message>
        <source>Try it before you install</source>
        <translation>جرّبه قبل التركيب</translation>
    </message>
    <message>
        <source>+Power the device and point the sensor at a wall or the floor about half of its range away, for example 50 cm for a 1 m sensor.
+Check that the distance shown makes sense.
+Move the sensor and watch the distance and quality change, so you know how it behaves before it is on the tank.</source>
        <translation>+شغّل الجهاز ووجّه الحساس نحو جدار أو الأرض على بعد نصف مداه تقريبًا، مثلًا ٥٠ سم لحساس مداه ١ م.
+تحقّق من أن المسافة المعروضة معقولة.
+حرّك الحساس وراقب تغيّر المسافة والجودة لتعرف سلوكه قبل تركيبه على الخزان.</translation>
    </message>
    <message>
        <source>half the range</source>
        <translation>نصف المدى</translation>
    </message>
    <message>
        <source>Choose the right spot</source>
        <translation>اختر المكان المناسب</translation>
    </message>
    <message>
        <source>+Mount it where the beam reaches the liquid freely (1).
-Not above the inlet stream (2).
-Not near ladders, pipes, mixers, foam or the tank wall.
-Never put two ultrasonic sensors in one tank.</source>
        <translation>+ركّبه حيث يصل الشعاع إلى السائل بحرية (١).
-ليس فوق تيار الدخول (٢).
-ليس قرب السلالم أو الأنابيب أو الخلاطات أو الرغوة أو جدار الخزان.
-لا تضع أبدًا حساسين فوق صوتيين في خزان واحد.</translation>
    </message>
    <message>
        <source>Mount it straight and secure</source>
        <translation>ركّبه مستقيمًا ومثبّتًا</translation>
    </message>
    <message>
        <source>+Mount it level, pointing straight down at the liquid.
+Tighten the connector by hand only, never with a wrench or pliers.
+Clamp the cable with some slack so it is never under tension.
!The best time to mount it is when the tank is fairly low, so the alignment covers every level.</source>
        <translation>+ركّبه مستويًا موجّهًا نحو السائل عموديًا إلى الأسفل.
+اربط الموصل باليد فقط، وليس بمفتاح أو كمّاشة أبدًا.
+ثبّت الكابل مع بعض الارتخاء كي لا يكون مشدودًا أبدًا.
!أفضل وقت للتركيب عندما يكون الخزان منخفضًا نسبيًا، ليشمل الضبط كل المستويات.</translation>
    </message>
    <message>
        <source>Keep the display dry</source>
        <translation>أبقِ الشاشة جافة</translation>
    </message>
    <message>
        <source>+Install the display under cover, in an enclosure, in a dry and ventilated place.
-If the display is not waterproof, never leave it in the rain.
+Use the supplied power adapter.
Optional, only if you use the relay output: leave 220 V wiring to an electrician.</source>
        <translation>+ركّب الشاشة تحت غطاء، داخل علبة، في مكان جاف وجيد التهوية.
-إذا لم تكن الشاشة مقاومة للماء فلا تتركها تحت المطر أبدًا.
+استخدم محوّل الطاقة المرفق.
اختياري، فقط إن كنت تستخدم مخرج المرحّل: اترك توصيلات ٢٢٠ فولت لكهربائي.</translation>
    </message>
    <message>
        <source>Enter the tank distances</source>
        <translation>أدخل مسافات الخزان</translation>
    </message>
    <message>
        <source>F: from the sensor to the liquid when the tank is full.
E: from the sensor to the liquid when the tank is empty.
+F must be smaller than E. Enter both in meters in the sensor settings.
Example: the sensor is 30 cm above the full level and the tank is 2 m deep, so F = 0.30 and E = 2.30.</source>
        <translation>F: من الحساس إلى السائل عندما يكون الخزان ممتلئًا.
E: من الحساس إلى السائل عندما يكون الخزان فارغًا.
+يجب أن تكون F أصغر من E. أدخل كلتيهما بالأمتار في إعدادات الحساس.
مثال: الحساس أعلى من مستوى الامتلاء بـ ٣٠ سم وعمق الخزان ٢ م، إذن F = ٠٫٣٠ وE = ٢٫٣٠.</translation>
    </message>
    <message>
        <source>Installation guide</source>
        <translation>دليل التركيب</translation>
    </message>
    <message>
        <source>Start live check</source>
        <translation>بدء الفحص المباشر</translation>
    </message>
</context>
<context>
    <name>QELvoInstallV</name>
    <message>
        <source>The reading stays fixed: an obstacle is reflecting the beam. Clear the path or move the sensor.</source>
        <translation>القراءة ثابتة: عائق يعكس الشعاع. أزل العائق من المسار أو انقل الحساس.</translation>
    </message>
    <message>
        <source>The reading drops out now and then (E4, no echo): foam, turbulence or the sensor not pointing straight down. Move it to a calmer spot and realign it.</source>
        <translation>تنقطع القراءة أحيانًا (E4، لا صدى): رغوة أو اضطراب أو أن الحساس غير موجّه عموديًا إلى الأسفل. انقله إلى مكان أهدأ وأعد ضبطه.</translation>
    </message>
    <message>
        <source>Installation check</source>
        <translation>فحص التركيب</translation>
    </message>
    <message>
        <source>Installation steps</source>
        <translation>خطوات التركيب</translation>
    </message>
    <message>
        <source>Report an installation problem</source>
        <translation>الإبلاغ عن مشكلة تركيب</translation>
    </message>
    <message>
        <source>Distance to the liquid</source>
        <translation>المسافة إلى السائل</translation>
    </message>
    <message>
        <source>Tilt slowly forward and back, then left and right, and stop where the quality is highest.</source>
        <translation>أمِله ببطء إلى الأمام والخلف، ثم يمينًا ويسارًا، وتوقف حيث تكون الجودة أعلى.</translation>
    </message>
    <message>
        <source>How to align</source>
        <translation>طريقة الضبط</translation>
    </message>
    <message>
        <source>Stability (30 s)</source>
        <translation>الثبات (٣٠ ث)</translation>
    </message>
    <message>
        <source>Live readings from the LoRa node stopped after 10 minutes to keep the radio free for the other devices.</source>
        <translation>توقفت القراءات المباشرة من عقدة LoRa بعد 10 دقائق لإبقاء الراديو متاحًا للأجهزة الأخرى.</translation>
    </message>
    <message>
        <source>Keep live readings</source>
        <translation>متابعة القراءات المباشرة</translation>
    </message>
    <message>
        <source>This base&apos;s firmware gets readings from the LoRa node only when the level changes, or about once a minute. Update the base&apos;s firmware for live readings while you install.</source>
        <translation>لا تتلقى البرامج الثابتة لهذه القاعدة القراءات من عقدة LoRa إلا عند تغيّر المستوى، أو مرة كل دقيقة تقريبًا. حدّث البرامج الثابتة للقاعدة للحصول على قراءات مباشرة أثناء التركيب.</translation>
    </message>
    <message>
        <source>The tank is fairly full now. That is fine; when the level is low, open this page once more and fine-tune the alignment if the quality is lower.</source>
        <translation>الخزان ممتلئ نسبيًا الآن. لا بأس بذلك؛ عندما ينخفض المستوى افتح هذه الصفحة مرة أخرى واضبط المحاذاة بدقة إن كانت الجودة أقل.</translation>
    </message>
    <message>
        <source>Does this match the real distance from the sensor to the liquid? If not, the sensor is seeing something else.</source>
        <translation>هل يطابق هذا المسافة الحقيقية من الحساس إلى السائل؟ إن لم يكن كذلك، فالحساس يرى شيئًا آخر.</translation>
    </message>
    <message>
        <source>Reading looks wrong?</source>
        <translation>القراءة تبدو خاطئة؟</translation>
    </message>
    <message>
        <source>Tap F or E to change them</source>
        <translation>اضغط F أو E لتغييرهما</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>الفحوصات</translation>
    </message>
    <message>
        <source>No problems found.</source>
        <translation>لم يتم العثور على مشكلات.</translation>
    </message>
    <message>
        <source>Back to sensor settings</source>
        <translation>العودة إلى إعدادات الحساس</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>جدول التحويل</translation>
    </message>
    <message>
        <source>The level comes from the lookup table. Edit its points in the sensor settings.</source>
        <translation>يأتي المستوى من جدول التحويل. عدّل نقاطه في إعدادات الحساس.</translation>
    </message>
    <message>
        <source>Common problems</source>
        <translation>مشكلات شائعة</translation>
    </message>
    <message>
        <source>Enter a distance in meters.</source>
        <translation>أدخل مسافة بالأمتار.</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>يجب أن تكون المسافة عند الامتلاء أصغر من المسافة عند الفراغ.</translation>
    </message>
    <message>
        <source>From the sensor to the liquid when the tank is full.</source>
        <translation>من الحساس إلى السائل عندما يكون الخزان ممتلئًا.</translation>
    </message>
    <message>
        <source>From the sensor to the tank bottom, where the liquid is when the tank is empty.</source>
        <translation>من الحساس إلى قاع الخزان، حيث يكون السائل عندما يكون الخزان فارغًا.</translation>
    </message>
    <message>
        <source>F: full (m)</source>
        <translation>F: ممتلئ (م)</translation>
    </message>
    <message>
        <source>E: empty (m)</source>
        <translation>E: فارغ (م)</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
    <message>
        <source>The device is connected and sending readings.</source>
        <translation>الجهاز متصل ويرسل القراءات.</translation>
    </message>
    <message>
        <source>Collecting readings: %1 s left. Keep this page open.</source>
        <translation>جارٍ جمع القراءات: بقي %1 ث. أبقِ هذه الصفحة مفتوحة.</translation>
    </message>
    <message>
        <source>30 seconds of readings collected.</source>
        <translation>تم جمع 30 ثانية من القراءات.</translation>
    </message>
    <message>
        <source>The sensor is mounted where it will stay, pointing at the liquid.</source>
        <translation>الحساس مركّب في مكانه النهائي وموجّه نحو السائل.</translation>
    </message>
    <message>
        <source>I compared the distance shown with the real distance to the liquid.</source>
        <translation>قارنتُ المسافة المعروضة بالمسافة الحقيقية إلى السائل.</translation>
    </message>
    <message>
        <source>The device is powered on and its display is on.</source>
        <translation>الجهاز يعمل وشاشته مضاءة.</translation>
    </message>
    <message>
        <source>Before you report</source>
        <translation>قبل أن تُبلغ</translation>
    </message>
    <message>
        <source>Most installation problems are one of these:</source>
        <translation>معظم مشكلات التركيب واحدة مما يلي:</translation>
    </message>
    <message>
        <source>So support can help you quickly, collect good data first:</source>
        <translation>لكي يساعدك الدعم بسرعة، اجمع بيانات جيدة أولًا:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Continue to report</source>
        <translation>المتابعة إلى البلاغ</translation>
    </message>
    <message>
        <source>Level meter installation problem</source>
        <translation>مشكلة في تركيب مقياس المستوى</translation>
    </message>
</context>
<context>
    <name>QELvoSettingsV</name>
    <message>
        <source>Cubic</source>
        <translation>مكعّب</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>أسطوانة عمودية</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>أسطوانة أفقية</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>جدول التحويل</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Sensor settings</source>
        <translation>إعدادات المستشعر</translation>
    </message>
    <message>
        <source>Installation guide and check</source>
        <translation>دليل التركيب والفحص</translation>
    </message>
    <message>
        <source>Reservoir sensor</source>
        <translation>مستشعر الخزان</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>نوع الخزان</translation>
    </message>
    <message>
        <source>Distance when full (meters)</source>
        <translation>المسافة عند الامتلاء (متر)</translation>
    </message>
    <message>
        <source>Distance when empty (meters)</source>
        <translation>المسافة عند الفراغ (متر)</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>حجم الخزان (لتر)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Enter a number of zero or more.</source>
        <translation>أدخل رقمًا صفرًا أو أكثر.</translation>
    </message>
    <message>
        <source>Add at least two points with unique distances in metres and percentages from 0 to 100.</source>
        <translation>أضف نقطتين على الأقل بمسافات فريدة بالأمتار ونسب مئوية من 0 إلى 100.</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>يجب أن تكون المسافة عند الامتلاء أصغر من المسافة عند الفراغ.</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
</context>
<context>
    <name>QelvoFindingTexts</name>
    <message>
        <source>The device is not connected, so these readings are not live.</source>
        <translation>الجهاز غير متصل، لذا هذه القراءات ليست مباشرة.</translation>
    </message>
    <message>
        <source>Sensor not connected. Check the sensor cable and its connector.</source>
        <translation>المستشعر غير متصل. افحص كابل المستشعر وموصله.</translation>
    </message>
    <message>
        <source>Sensor error. Check the sensor cable; if the error stays, contact support.</source>
        <translation>خطأ في المستشعر. افحص كابل المستشعر؛ إذا استمر الخطأ، تواصل مع الدعم.</translation>
    </message>
    <message>
        <source>No echo. Mount the sensor perpendicular to the surface and clear the beam path; foam or turbulence can also absorb the echo.</source>
        <translation>لا يوجد صدى. ركّب المستشعر عموديًا على السطح وأخلِ مسار الشعاع؛ قد تمتص الرغوة أو الاضطراب الصدى أيضًا.</translation>
    </message>
    <message>
        <source>Full and empty distances are not set. Tap F and E in the picture to set them.</source>
        <translation>مسافتا الامتلاء والفراغ غير مضبوطتين. اضغط على F و E في الصورة لضبطهما.</translation>
    </message>
    <message>
        <source>Full distance must be smaller than empty distance. They look swapped; tap F or E in the picture to correct them.</source>
        <translation>يجب أن تكون مسافة الامتلاء أصغر من مسافة الفراغ. يبدو أنهما متبادلتان؛ اضغط على F أو E في الصورة لتصحيحهما.</translation>
    </message>
    <message>
        <source>The reading is above the full level. A ladder, pipe or the tank edge in the beam may be reflecting, or the full distance is wrong.</source>
        <translation>القراءة أعلى من مستوى الامتلاء. قد يكون سلّم أو أنبوب أو حافة الخزان في مسار الشعاع يعكس الإشارة، أو أن مسافة الامتلاء خاطئة.</translation>
    </message>
    <message>
        <source>The reading is beyond the empty distance. Check E in the picture.</source>
        <translation>القراءة تتجاوز مسافة الفراغ. تحقّق من E في الصورة.</translation>
    </message>
    <message>
        <source>Weak echo. Check that the sensor is perpendicular to the surface and away from walls, pipes and foam.</source>
        <translation>الصدى ضعيف. تأكد من أن المستشعر عمودي على السطح وبعيد عن الجدران والأنابيب والرغوة.</translation>
    </message>
    <message>
        <source>The reading moves %1 cm. If the liquid is still, move the sensor away from the inlet stream, foam and walls.</source>
        <translation>تتغير القراءة بمقدار ⁦%1 cm⁩. إذا كان السائل ساكنًا، فأبعد المستشعر عن تيار المدخل والرغوة والجدران.</translation>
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
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Waiting to receive code from sensor</source>
        <translation>في انتظار استلام الرمز من المستشعر</translation>
    </message>
    <message>
        <source>Press a button on your sensor or remote to detect it</source>
        <translation>اضغط زرًا على المستشعر أو جهاز التحكم للتعرف عليه</translation>
    </message>
</context>
<context>
    <name>RFConnectionErrorBanner</name>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Module connection error. Make sure you&apos;re connected to the same WiFi network as the module.</source>
        <translation>خطأ في الاتصال بالوحدة. تأكد من اتصالك بنفس شبكة WiFi الخاصة بالوحدة.</translation>
    </message>
</context>
<context>
    <name>RFSensorCard</name>
    <message>
        <source>Unnamed</source>
        <translation>بدون اسم</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>غير محدد</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>المدخل %1</translation>
    </message>
    <message>
        <source>Zone: %1</source>
        <translation>المنطقة: %1</translation>
    </message>
    <message>
        <source>Command: %1</source>
        <translation>الأمر: %1</translation>
    </message>
    <message>
        <source>Code: %1</source>
        <translation>الرمز: %1</translation>
    </message>
</context>
<context>
    <name>RFSensorEditV</name>
    <message>
        <source>Sensor is disabled and will not trigger alarms</source>
        <translation>المستشعر معطل ولن يطلق الإنذار</translation>
    </message>
    <message>
        <source>For doors and windows. Active in all armed modes</source>
        <translation>للأبواب والنوافذ. نشط في جميع أوضاع التسليح</translation>
    </message>
    <message>
        <source>Bypassed in Stay mode</source>
        <translation>يتم تجاوزه في وضع البقاء</translation>
    </message>
    <message>
        <source>Always active (24h fire)</source>
        <translation>نشط دائمًا (حريق 24 ساعة)</translation>
    </message>
    <message>
        <source>Always active (24h panic). Siren is off by default</source>
        <translation>نشط دائمًا (ذعر 24 ساعة). الصفارة مطفأة افتراضيًا</translation>
    </message>
    <message>
        <source>Always active (24h flood)</source>
        <translation>نشط دائمًا (فيضان 24 ساعة)</translation>
    </message>
    <message>
        <source>Always active (24h tamper)</source>
        <translation>نشط دائمًا (عبث 24 ساعة)</translation>
    </message>
    <message>
        <source>Arm in Away mode</source>
        <translation>التسليح في وضع الخروج</translation>
    </message>
    <message>
        <source>Arm in Stay mode</source>
        <translation>التسليح في وضع البقاء</translation>
    </message>
    <message>
        <source>Disarm the security system</source>
        <translation>إلغاء تسليح نظام الأمان</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Edit Command</source>
        <translation>تعديل الأمر</translation>
    </message>
    <message>
        <source>Edit Sensor</source>
        <translation>تعديل المستشعر</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>المدخل %1</translation>
    </message>
    <message>
        <source>Command Name</source>
        <translation>اسم الأمر</translation>
    </message>
    <message>
        <source>Sensor Name</source>
        <translation>اسم المستشعر</translation>
    </message>
    <message>
        <source>e.g. Main Remote, Bedroom</source>
        <translation>مثال: جهاز التحكم الرئيسي، غرفة النوم</translation>
    </message>
    <message>
        <source>e.g. Front Door, Living Room</source>
        <translation>مثال: الباب الأمامي، غرفة المعيشة</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>المنطقة</translation>
    </message>
    <message>
        <source>Choose when this sensor should trigger an alarm</source>
        <translation>اختر متى يجب أن يطلق هذا المستشعر الإنذار</translation>
    </message>
    <message>
        <source>Siren</source>
        <translation>الصفارة</translation>
    </message>
    <message>
        <source>Enable siren for this zone</source>
        <translation>تفعيل الصفارة لهذه المنطقة</translation>
    </message>
    <message>
        <source>Chime</source>
        <translation>الجرس</translation>
    </message>
    <message>
        <source>Play chime when the zone triggers</source>
        <translation>تشغيل الجرس عند تنشيط المنطقة</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>الأمر إلى نظام الأمان</translation>
    </message>
    <message>
        <source>Choose what action this button will perform</source>
        <translation>اختر الإجراء الذي سينفذه هذا الزر</translation>
    </message>
    <message>
        <source>Name cannot be empty</source>
        <translation>لا يمكن أن يكون الاسم فارغًا</translation>
    </message>
    <message>
        <source>Name must be at most %1 characters</source>
        <translation>يجب ألا يزيد الاسم عن %1 حرفًا</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>يرجى ملء الحقول المطلوبة</translation>
    </message>
    <message>
        <source>Zone cannot be empty</source>
        <translation>لا يمكن أن تكون المنطقة فارغة</translation>
    </message>
    <message>
        <source>Command cannot be empty</source>
        <translation>لا يمكن أن يكون الأمر فارغًا</translation>
    </message>
</context>
<context>
    <name>RFSensorsEmptyState</name>
    <message>
        <source>You haven&apos;t added any sensors yet</source>
        <translation>لم تضف أي مستشعرات بعد</translation>
    </message>
    <message>
        <source>Add sensors and remotes to configure your alarm system</source>
        <translation>أضف مستشعرات وأجهزة تحكم لتهيئة نظام الإنذار</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>إضافة مستشعر</translation>
    </message>
</context>
<context>
    <name>RFSensorsV</name>
    <message>
        <source>Security Zones &amp; Keyfobs</source>
        <translation>مناطق الأمان وأجهزة التحكم</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>إضافة مستشعر</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>لاسلكي</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>سلكي</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>جهاز تحكم</translation>
    </message>
    <message>
        <source>Connect to the module on the local network to add a wireless sensor or remote.</source>
        <translation>اتصل بالوحدة عبر الشبكة المحلية لإضافة مستشعر لاسلكي أو جهاز تحكم.</translation>
    </message>
    <message>
        <source>This sensor was previously added with the name</source>
        <translation>تمت إضافة هذا المستشعر سابقًا بالاسم</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>لم يتم العثور على المستشعر</translation>
    </message>
    <message>
        <source>Delete sensor?</source>
        <translation>حذف المستشعر؟</translation>
    </message>
</context>
<context>
    <name>RFSignalsV</name>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>RF Code</source>
        <translation>رمز RF</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>الجهاز</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>RF code is required</source>
        <translation>رمز RF مطلوب</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>إشارات RF</translation>
    </message>
    <message>
        <source>Received just now</source>
        <translation>تم الاستلام الآن</translation>
    </message>
    <message>
        <source>Received %1s ago</source>
        <translation>تم الاستلام قبل %1 ث</translation>
    </message>
    <message>
        <source>Received %1m ago</source>
        <translation>تم الاستلام قبل %1 د</translation>
    </message>
    <message>
        <source>Received %1h ago</source>
        <translation>تم الاستلام قبل %1 س</translation>
    </message>
    <message>
        <source>Received %1d ago</source>
        <translation>تم الاستلام قبل %1 ي</translation>
    </message>
    <message>
        <source>No RF code received yet</source>
        <translation>لم يتم استلام أي رمز RF بعد</translation>
    </message>
    <message>
        <source>Code %1</source>
        <translation>الرمز %1</translation>
    </message>
    <message>
        <source>RF code sent</source>
        <translation>تم إرسال رمز RF</translation>
    </message>
    <message>
        <source>RF transmitter busy, try again</source>
        <translation>مرسل RF مشغول، حاول مرة أخرى</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
    <message>
        <source>RF code already saved as %1</source>
        <translation>تم حفظ رمز RF مسبقًا باسم %1</translation>
    </message>
    <message>
        <source>RF code saved</source>
        <translation>تم حفظ رمز RF</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>حذف %1؟</translation>
    </message>
    <message>
        <source>RF code deleted</source>
        <translation>تم حذف رمز RF</translation>
    </message>
    <message>
        <source>RF receiver is not configured</source>
        <translation>مستقبل RF غير مهيأ</translation>
    </message>
    <message>
        <source>Last RF</source>
        <translation>آخر RF</translation>
    </message>
    <message>
        <source>No capture</source>
        <translation>لا يوجد التقاط</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>محفوظ باسم %1</translation>
    </message>
    <message>
        <source>Save last</source>
        <translation>حفظ الأخير</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>No RF codes saved. Receive a code and save it.</source>
        <translation>لا توجد رموز RF محفوظة. استقبل رمزًا واحفظه.</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>إرسال رمز RF</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>RedesignedOutputTile</name>
    <message>
        <source>Output</source>
        <translation>مخرج</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message>
        <source>just now</source>
        <translation>الآن</translation>
    </message>
    <message numerus="yes">
        <source>%Ln minute ago</source>
        <translation>
            <numerusform>منذ دقيقة</numerusform>
            <numerusform>منذ دقيقة</numerusform>
            <numerusform>منذ دقيقة</numerusform>
            <numerusform>منذ دقيقة</numerusform>
            <numerusform>منذ دقيقة</numerusform>
            <numerusform>منذ دقيقة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln minutes ago</source>
        <translation>
            <numerusform>منذ %Ln دقيقة</numerusform>
            <numerusform>منذ دقيقة</numerusform>
            <numerusform>منذ دقيقتين</numerusform>
            <numerusform>منذ %Ln دقائق</numerusform>
            <numerusform>منذ %Ln دقيقة</numerusform>
            <numerusform>منذ %Ln دقيقة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hour ago</source>
        <translation>
            <numerusform>منذ ساعة</numerusform>
            <numerusform>منذ ساعة</numerusform>
            <numerusform>منذ ساعة</numerusform>
            <numerusform>منذ ساعة</numerusform>
            <numerusform>منذ ساعة</numerusform>
            <numerusform>منذ ساعة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hours ago</source>
        <translation>
            <numerusform>منذ %Ln ساعة</numerusform>
            <numerusform>منذ ساعة</numerusform>
            <numerusform>منذ ساعتين</numerusform>
            <numerusform>منذ %Ln ساعات</numerusform>
            <numerusform>منذ %Ln ساعة</numerusform>
            <numerusform>منذ %Ln ساعة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln day ago</source>
        <translation>
            <numerusform>منذ يوم</numerusform>
            <numerusform>منذ يوم</numerusform>
            <numerusform>منذ يوم</numerusform>
            <numerusform>منذ يوم</numerusform>
            <numerusform>منذ يوم</numerusform>
            <numerusform>منذ يوم</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln days ago</source>
        <translation>
            <numerusform>منذ %Ln يوم</numerusform>
            <numerusform>منذ يوم</numerusform>
            <numerusform>منذ يومين</numerusform>
            <numerusform>منذ %Ln أيام</numerusform>
            <numerusform>منذ %Ln يومًا</numerusform>
            <numerusform>منذ %Ln يوم</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln month ago</source>
        <translation>
            <numerusform>منذ شهر</numerusform>
            <numerusform>منذ شهر</numerusform>
            <numerusform>منذ شهر</numerusform>
            <numerusform>منذ شهر</numerusform>
            <numerusform>منذ شهر</numerusform>
            <numerusform>منذ شهر</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln months ago</source>
        <translation>
            <numerusform>منذ %Ln شهر</numerusform>
            <numerusform>منذ شهر</numerusform>
            <numerusform>منذ شهرين</numerusform>
            <numerusform>منذ %Ln أشهر</numerusform>
            <numerusform>منذ %Ln شهرًا</numerusform>
            <numerusform>منذ %Ln شهر</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln year ago</source>
        <translation>
            <numerusform>منذ سنة</numerusform>
            <numerusform>منذ سنة</numerusform>
            <numerusform>منذ سنة</numerusform>
            <numerusform>منذ سنة</numerusform>
            <numerusform>منذ سنة</numerusform>
            <numerusform>منذ سنة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln years ago</source>
        <translation>
            <numerusform>منذ %Ln سنة</numerusform>
            <numerusform>منذ سنة</numerusform>
            <numerusform>منذ سنتين</numerusform>
            <numerusform>منذ %Ln سنوات</numerusform>
            <numerusform>منذ %Ln سنة</numerusform>
            <numerusform>منذ %Ln سنة</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RelayStartupState</name>
    <message>
        <source>Turn Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Keep last state</source>
        <translation>الاحتفاظ بآخر حالة</translation>
    </message>
</context>
<context>
    <name>ReorderableColumn</name>
    <message>
        <source>Drag to reorder</source>
        <translation>اسحب لإعادة الترتيب</translation>
    </message>
</context>
<context>
    <name>RestService</name>
    <message>
        <source>Failed to set time</source>
        <translation>تعذّر ضبط الوقت</translation>
    </message>
</context>
<context>
    <name>RfCodePicker</name>
    <message>
        <source>RF Code</source>
        <translation>رمز RF</translation>
    </message>
    <message>
        <source>Select RF code</source>
        <translation>اختر رمز RF</translation>
    </message>
    <message>
        <source>No RF codes saved. Receive a code and save it.</source>
        <translation>لا توجد رموز RF محفوظة. استقبل رمزًا واحفظه.</translation>
    </message>
</context>
<context>
    <name>SSRemoteAction</name>
    <message>
        <source>None</source>
        <translation>لا شيء</translation>
    </message>
    <message>
        <source>Disarm</source>
        <translation>إلغاء التفعيل</translation>
    </message>
    <message>
        <source>Arm Stay</source>
        <translation>تفعيل داخل المنزل</translation>
    </message>
    <message>
        <source>Arm Away</source>
        <translation>تفعيل خارج المنزل</translation>
    </message>
</context>
<context>
    <name>SSRuntimeState</name>
    <message>
        <source>Trouble</source>
        <translation>عطل</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>إنذار</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>خامل</translation>
    </message>
</context>
<context>
    <name>SSSensor</name>
    <message>
        <source>Unnamed</source>
        <translation>بدون اسم</translation>
    </message>
</context>
<context>
    <name>SSSensorType</name>
    <message>
        <source>Wired</source>
        <translation>سلكي</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>لاسلكي</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>جهاز تحكم</translation>
    </message>
    <message>
        <source>Connected via cable to the module input</source>
        <translation>متصل بكابل بمدخل الوحدة</translation>
    </message>
    <message>
        <source>RF wireless sensor (433MHz)</source>
        <translation>حساس لاسلكي RF (433MHz)</translation>
    </message>
    <message>
        <source>RF remote control for arming/disarming</source>
        <translation>جهاز تحكم RF للتفعيل وإلغاء التفعيل</translation>
    </message>
</context>
<context>
    <name>SSSensorZone</name>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>محيطي</translation>
    </message>
    <message>
        <source>Interior</source>
        <translation>داخلي</translation>
    </message>
    <message>
        <source>Fire 24h</source>
        <translation>حريق 24 ساعة</translation>
    </message>
    <message>
        <source>Panic 24h</source>
        <translation>ذعر 24 ساعة</translation>
    </message>
    <message>
        <source>Water/Flood 24h</source>
        <translation>مياه/فيضان 24 ساعة</translation>
    </message>
    <message>
        <source>Tamper 24h</source>
        <translation>عبث 24 ساعة</translation>
    </message>
</context>
<context>
    <name>SSSettingsV</name>
    <message>
        <source>Security settings</source>
        <translation>إعدادات الأمان</translation>
    </message>
    <message>
        <source>Error getting information</source>
        <translation>خطأ في جلب المعلومات</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Enter a whole number from 0 to 65535</source>
        <translation>أدخل عددًا صحيحًا من 0 إلى 65535</translation>
    </message>
    <message>
        <source>Alarm Duration (Seconds)</source>
        <translation>مدة الإنذار (ثوانٍ)</translation>
    </message>
    <message>
        <source>Same sensor notification timeout (Seconds)</source>
        <translation>مهلة إشعار المستشعر نفسه (ثوانٍ)</translation>
    </message>
    <message>
        <source>Sound the siren on a trigger</source>
        <translation>تشغيل صفارة الإنذار عند التنبيه</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>إعدادات الإنذار</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Error setting module</source>
        <translation>خطأ في ضبط الوحدة</translation>
    </message>
</context>
<context>
    <name>SSState</name>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>خارج المنزل</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>في المنزل</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>ليلي</translation>
    </message>
</context>
<context>
    <name>SampleDevicesToggle</name>
    <message>
        <source>Show sample devices</source>
        <translation>عرض الأجهزة النموذجية</translation>
    </message>
    <message>
        <source>Optional simulated devices for exploring the app. Real devices always receive real commands.</source>
        <translation>أجهزة محاكاة اختيارية لاستكشاف التطبيق. تتلقى الأجهزة الحقيقية دائمًا أوامر حقيقية.</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطأ في حفظ التغييرات</translation>
    </message>
</context>
<context>
    <name>SaveAction</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>SceneEditV</name>
    <message>
        <source>New Scene</source>
        <translation>مشهد جديد</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>بلا اسم</translation>
    </message>
    <message>
        <source>Scene Name</source>
        <translation>اسم المشهد</translation>
    </message>
    <message>
        <source>Scene Outputs</source>
        <translation>مخرجات المشهد</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>لم تتم إضافة مخرجات بعد</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>إضافة مخرج</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>إرسال رمز IR</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>إرسال رمز RF</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>No more outputs available</source>
        <translation>لا توجد مخرجات أخرى متاحة</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر مخرجًا</translation>
    </message>
    <message>
        <source>Select State</source>
        <translation>اختر الحالة</translation>
    </message>
    <message>
        <source>Enter scene name</source>
        <translation>أدخل اسم المشهد</translation>
    </message>
</context>
<context>
    <name>ScenesV</name>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>No scenes available</source>
        <translation>لا توجد مشاهد</translation>
    </message>
    <message>
        <source>Create First Scene</source>
        <translation>إنشاء المشهد الأول</translation>
    </message>
    <message>
        <source>This module already has 100 scenes; delete one to add another.</source>
        <translation>لدى هذه الوحدة 100 مشهد بالفعل؛ احذف واحدًا لإضافة آخر.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this scene?</source>
        <translation>هل أنت متأكد أنك تريد حذف هذا المشهد؟</translation>
    </message>
</context>
<context>
    <name>SchedEditV</name>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>In %1 days, %2 hours and %3 minutes</source>
        <translation>بعد %1 أيام و%2 ساعات و%3 دقائق</translation>
    </message>
    <message>
        <source>Edit schedule</source>
        <translation>تعديل الجدول</translation>
    </message>
    <message>
        <source>Schedule type</source>
        <translation>نوع الجدول</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>أيام الأسبوع</translation>
    </message>
    <message>
        <source>Start times</source>
        <translation>أوقات البدء</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>التكرار كل</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>النطاق الزمني</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>المخارج</translation>
    </message>
    <message>
        <source>No output selected</source>
        <translation>لم يتم اختيار أي مخرج</translation>
    </message>
    <message>
        <source>Seasonal settings</source>
        <translation>الإعدادات الموسمية</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>المستشعرات</translation>
    </message>
    <message>
        <source>Schedule name</source>
        <translation>اسم الجدول</translation>
    </message>
    <message>
        <source>Enter a schedule name</source>
        <translation>أدخل اسمًا للجدول</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>أسبوعي</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>دوري</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>السبت</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>الأحد</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>الاثنين</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>الثلاثاء</translation>
    </message>
    <message>
        <source>We</source>
        <translation>الأربعاء</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>الخميس</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>الجمعة</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>لم يتم اختيار وقت بدء</translation>
    </message>
    <message>
        <source>Add start time</source>
        <translation>إضافة وقت بدء</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>يوم</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>ساعة</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>دقيقة</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>وقت البدء</translation>
    </message>
    <message>
        <source>No time ranges</source>
        <translation>لا توجد نطاقات زمنية</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 إلى %2</translation>
    </message>
    <message>
        <source>Add time range</source>
        <translation>إضافة نطاق زمني</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>إضافة مخرج</translation>
    </message>
    <message>
        <source>Resume after power loss</source>
        <translation>الاستئناف بعد انقطاع الكهرباء</translation>
    </message>
    <message>
        <source>Run a missed schedule or continue an interrupted one after a short outage.</source>
        <translation>تشغيل جدول فائت أو متابعة جدول متوقف بعد انقطاع قصير.</translation>
    </message>
    <message>
        <source>Enabled %1</source>
        <translation>مفعّل %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Adjusts watering durations seasonally</source>
        <translation>يضبط مدد الري حسب الموسم</translation>
    </message>
    <message>
        <source>Use base durations year-round</source>
        <translation>استخدام المدد الأساسية طوال العام</translation>
    </message>
    <message>
        <source>No sensor conditions</source>
        <translation>لا توجد شروط مستشعر</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>على الأقل</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>أقل من</translation>
    </message>
    <message>
        <source>Add sensor condition</source>
        <translation>إضافة شرط مستشعر</translation>
    </message>
    <message>
        <source>You can select at most 5 start times</source>
        <translation>يمكنك اختيار 5 أوقات بدء على الأكثر</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>وقت الانتهاء</translation>
    </message>
    <message>
        <source>End time must be after start time</source>
        <translation>يجب أن يكون وقت الانتهاء بعد وقت البدء</translation>
    </message>
    <message>
        <source>All outputs are already added.</source>
        <translation>تمت إضافة جميع المخارج بالفعل.</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر المخرج</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this output?</source>
        <translation>هل أنت متأكد من حذف هذا المخرج؟</translation>
    </message>
    <message>
        <source>No more sensors available.</source>
        <translation>لا توجد مستشعرات أخرى متاحة.</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>المستشعر %1</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>اختر المستشعر</translation>
    </message>
    <message>
        <source>Select condition</source>
        <translation>اختر الشرط</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>اختر الأيام</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>تتطلب الأجهزة القديمة v0 وقت بدء أسبوعيًا واحدًا بالضبط.</translation>
    </message>
</context>
<context>
    <name>SchedHomeV</name>
    <message>
        <source>Schedules</source>
        <translation>الجداول الزمنية</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جديد</translation>
    </message>
    <message>
        <source>No schedules yet</source>
        <translation>لا توجد جداول زمنية بعد</translation>
    </message>
    <message>
        <source>Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval.</source>
        <translation>أنشئ جدولًا زمنيًا لتشغيل المخارج في الأوقات التي تختارها، يوميًا أو أسبوعيًا أو على فترة مخصصة.</translation>
    </message>
    <message>
        <source>Create your first schedule</source>
        <translation>أنشئ أول جدول زمني</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the schedules saved on this device.</source>
        <translation>تعذّرت قراءة الجداول الزمنية المحفوظة على هذا الجهاز.</translation>
    </message>
    <message>
        <source>A new schedule could replace one of them, so adding waits until they are read.</source>
        <translation>قد يحل جدول جديد محل أحدها، لذا تنتظر الإضافة حتى تتم قراءتها.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>At most %1 schedules can be created</source>
        <translation>يمكن إنشاء %1 جداول زمنية على الأكثر</translation>
    </message>
    <message>
        <source>Run this schedule now?</source>
        <translation>تشغيل هذا الجدول الزمني الآن؟</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this schedule?</source>
        <translation>هل أنت متأكد من حذف هذا الجدول الزمني؟</translation>
    </message>
</context>
<context>
    <name>SchedOutputEditV</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Wait %1 after schedule starts</source>
        <translation>انتظر %1 بعد بدء الجدول</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>اجعل %1 في وضع %2</translation>
    </message>
    <message>
        <source>Keep it %1 for %2</source>
        <translation>أبقه في وضع %1 لمدة %2</translation>
    </message>
    <message>
        <source>Then turn it %1</source>
        <translation>ثم اجعله في وضع %1</translation>
    </message>
    <message>
        <source>Leave it %1 until another command changes it</source>
        <translation>أبقه في وضع %1 حتى يغيره أمر آخر</translation>
    </message>
    <message>
        <source>When this schedule runs</source>
        <translation>عند تشغيل هذا الجدول</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>التوقيت</translation>
    </message>
    <message>
        <source>Command duration</source>
        <translation>مدة الأمر</translation>
    </message>
    <message>
        <source>How long the command stays applied</source>
        <translation>المدة التي يبقى فيها الأمر مطبقًا</translation>
    </message>
    <message>
        <source>Command delay</source>
        <translation>تأخير الأمر</translation>
    </message>
    <message>
        <source>Wait after the schedule starts, before applying this output command</source>
        <translation>الانتظار بعد بدء الجدول وقبل تطبيق أمر هذا المخرج</translation>
    </message>
    <message>
        <source>Duration is zero</source>
        <translation>المدة صفر</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>الإعدادات المتقدمة</translation>
    </message>
    <message>
        <source>Action when activated</source>
        <translation>الإجراء عند التفعيل</translation>
    </message>
    <message>
        <source>Active duration</source>
        <translation>مدة التفعيل</translation>
    </message>
</context>
<context>
    <name>ScheduleCard</name>
    <message>
        <source>Run once</source>
        <translation>تشغيل مرة واحدة</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Runs of this schedule are not reported: its name is too long for this device&apos;s firmware. Shorten the name.</source>
        <translation>لا يتم الإبلاغ عن تشغيلات هذا الجدول: اسمه طويل جدًا بالنسبة لبرنامج هذا الجهاز الثابت. قصّر الاسم.</translation>
    </message>
</context>
<context>
    <name>ScheduleClockActions</name>
    <message>
        <source>Connect to the same Wi-Fi as the device to sync its clock.</source>
        <translation>اتصل بشبكة Wi‑Fi نفسها التي يتصل بها الجهاز لمزامنة ساعته.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>ضبط وقت الجهاز باستخدام وقت الهاتف؟</translation>
    </message>
    <message>
        <source>Device clock updated</source>
        <translation>تم تحديث ساعة الجهاز</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>فشل ضبط الوقت</translation>
    </message>
</context>
<context>
    <name>ScheduleClockStrip</name>
    <message>
        <source>Device time is not set</source>
        <translation>وقت الجهاز غير مضبوط</translation>
    </message>
    <message>
        <source>Schedules will not run until the device clock is set.</source>
        <translation>لن تعمل الجداول الزمنية حتى يتم ضبط ساعة الجهاز.</translation>
    </message>
    <message>
        <source>Device clock is %1 fast</source>
        <translation>ساعة الجهاز متقدمة بمقدار %1</translation>
    </message>
    <message>
        <source>Device clock is %1 slow</source>
        <translation>ساعة الجهاز متأخرة بمقدار %1</translation>
    </message>
    <message>
        <source>Schedules will run based on the device clock.</source>
        <translation>ستعمل الجداول الزمنية وفق ساعة الجهاز.</translation>
    </message>
    <message>
        <source>Device time needs checking</source>
        <translation>يحتاج وقت الجهاز إلى التحقق</translation>
    </message>
    <message>
        <source>The last clock reading is too old to predict the next run.</source>
        <translation>آخر قراءة للساعة قديمة جدًا للتنبؤ بالتشغيل التالي.</translation>
    </message>
    <message>
        <source>Device time is unavailable</source>
        <translation>وقت الجهاز غير متاح</translation>
    </message>
    <message>
        <source>This device has not reported a usable clock reading.</source>
        <translation>لم يبلّغ هذا الجهاز عن قراءة ساعة صالحة.</translation>
    </message>
    <message>
        <source>Device time zone is unavailable</source>
        <translation>المنطقة الزمنية للجهاز غير متاحة</translation>
    </message>
    <message>
        <source>The device has not reported the time zone needed to predict scheduled runs.</source>
        <translation>لم يبلّغ الجهاز عن المنطقة الزمنية اللازمة للتنبؤ بالتشغيلات المجدولة.</translation>
    </message>
    <message>
        <source>Device and phone use different time zones</source>
        <translation>يستخدم الجهاز والهاتف منطقتين زمنيتين مختلفتين</translation>
    </message>
    <message>
        <source>Schedules use device time (%1); your phone uses %2.</source>
        <translation>تستخدم الجداول الزمنية وقت الجهاز (%1)؛ ويستخدم هاتفك %2.</translation>
    </message>
    <message>
        <source>Sync clock</source>
        <translation>مزامنة الساعة</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>التحقق مرة أخرى</translation>
    </message>
</context>
<context>
    <name>ScheduleDateDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>ScheduleM</name>
    <message>
        <source>Select times</source>
        <translation>اختر الأوقات</translation>
    </message>
    <message>
        <source>Sa</source>
        <comment>weekday</comment>
        <translation>السبت</translation>
    </message>
    <message>
        <source>Su</source>
        <comment>weekday</comment>
        <translation>الأحد</translation>
    </message>
    <message>
        <source>Mo</source>
        <comment>weekday</comment>
        <translation>الاثنين</translation>
    </message>
    <message>
        <source>Tu</source>
        <comment>weekday</comment>
        <translation>الثلاثاء</translation>
    </message>
    <message>
        <source>We</source>
        <comment>weekday</comment>
        <translation>الأربعاء</translation>
    </message>
    <message>
        <source>Th</source>
        <comment>weekday</comment>
        <translation>الخميس</translation>
    </message>
    <message>
        <source>Fr</source>
        <comment>weekday</comment>
        <translation>الجمعة</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>اختر الأيام</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%Ln ثوانٍ</numerusform>
            <numerusform>%Ln ثوانٍ</numerusform>
            <numerusform>%Ln ثوانٍ</numerusform>
            <numerusform>%Ln ثوانٍ</numerusform>
            <numerusform>%Ln ثوانٍ</numerusform>
            <numerusform>%Ln ثوانٍ</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n day</source>
        <translation>
            <numerusform>يوم واحد</numerusform>
            <numerusform>يوم واحد</numerusform>
            <numerusform>يوم واحد</numerusform>
            <numerusform>يوم واحد</numerusform>
            <numerusform>يوم واحد</numerusform>
            <numerusform>يوم واحد</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%Ln أيام</numerusform>
            <numerusform>%Ln أيام</numerusform>
            <numerusform>%Ln أيام</numerusform>
            <numerusform>%Ln أيام</numerusform>
            <numerusform>%Ln أيام</numerusform>
            <numerusform>%Ln أيام</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour</source>
        <translation>
            <numerusform>ساعة واحدة</numerusform>
            <numerusform>ساعة واحدة</numerusform>
            <numerusform>ساعة واحدة</numerusform>
            <numerusform>ساعة واحدة</numerusform>
            <numerusform>ساعة واحدة</numerusform>
            <numerusform>ساعة واحدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%Ln ساعات</numerusform>
            <numerusform>%Ln ساعات</numerusform>
            <numerusform>%Ln ساعات</numerusform>
            <numerusform>%Ln ساعات</numerusform>
            <numerusform>%Ln ساعات</numerusform>
            <numerusform>%Ln ساعات</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute</source>
        <translation>
            <numerusform>دقيقة واحدة</numerusform>
            <numerusform>دقيقة واحدة</numerusform>
            <numerusform>دقيقة واحدة</numerusform>
            <numerusform>دقيقة واحدة</numerusform>
            <numerusform>دقيقة واحدة</numerusform>
            <numerusform>دقيقة واحدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%Ln دقائق</numerusform>
            <numerusform>%Ln دقائق</numerusform>
            <numerusform>%Ln دقائق</numerusform>
            <numerusform>%Ln دقائق</numerusform>
            <numerusform>%Ln دقائق</numerusform>
            <numerusform>%Ln دقائق</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second</source>
        <translation>
            <numerusform>ثانية واحدة</numerusform>
            <numerusform>ثانية واحدة</numerusform>
            <numerusform>ثانية واحدة</numerusform>
            <numerusform>ثانية واحدة</numerusform>
            <numerusform>ثانية واحدة</numerusform>
            <numerusform>ثانية واحدة</numerusform>
        </translation>
    </message>
    <message>
        <source>and</source>
        <translation>و</translation>
    </message>
    <message>
        <source>This device cannot keep a step with a duration of 0: set its duration or remove it.</source>
        <translation>لا يستطيع هذا الجهاز الاحتفاظ بخطوة مدتها 0: حدّد مدتها أو احذفها.</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>تتطلب الأجهزة القديمة v0 وقت بدء أسبوعيًا واحدًا بالضبط.</translation>
    </message>
    <message>
        <source>This device cannot keep time ranges: remove them to save.</source>
        <translation>لا يستطيع هذا الجهاز الاحتفاظ بالنطاقات الزمنية: احذفها للحفظ.</translation>
    </message>
    <message>
        <source>This device cannot keep sensor conditions: remove them to save.</source>
        <translation>لا يستطيع هذا الجهاز الاحتفاظ بشروط المستشعرات: احذفها للحفظ.</translation>
    </message>
    <message>
        <source>This device cannot resume a schedule after a power loss: turn that option off to save.</source>
        <translation>لا يستطيع هذا الجهاز استئناف الجدول بعد انقطاع الكهرباء: أوقف هذا الخيار للحفظ.</translation>
    </message>
</context>
<context>
    <name>ScheduleTexts</name>
    <message>
        <source>Schedule %1</source>
        <translation>الجدول %1</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>أسبوعي</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>دوري</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>اليوم</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>غدًا</translation>
    </message>
    <message>
        <source>No run matches the current time windows</source>
        <translation>لا يوجد تشغيل يطابق النوافذ الزمنية الحالية</translation>
    </message>
    <message>
        <source>Schedule setup is incomplete</source>
        <translation>إعداد الجدول الزمني غير مكتمل</translation>
    </message>
    <message>
        <source>Next run unavailable</source>
        <translation>التشغيل التالي غير متاح</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>متوقف مؤقتًا</translation>
    </message>
    <message>
        <source>Next run: %1 at %2</source>
        <translation>التشغيل التالي: %1 في %2</translation>
    </message>
    <message>
        <source>Next scheduled time: %1 at %2</source>
        <translation>الوقت المجدول التالي: %1 في %2</translation>
    </message>
    <message>
        <source>Set for %1 device time</source>
        <translation>مضبوط على %1 بتوقيت الجهاز</translation>
    </message>
    <message>
        <source>in %1</source>
        <extracomment>How long until the next run; Persian puts its word for &quot;more&quot; after the time, Arabic its word for &quot;within&quot; before it.</extracomment>
        <translation>خلال %1</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 أخرى</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>لم يتم اختيار وقت بدء</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>كل %1</translation>
    </message>
    <message>
        <source>%1 Output</source>
        <translation>%1 مخرج</translation>
    </message>
    <message>
        <source>%1 Outputs</source>
        <translation>%1 مخارج</translation>
    </message>
</context>
<context>
    <name>ScheduleTimelinePreview</name>
    <message>
        <source>Timing</source>
        <translation>التوقيت</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
</context>
<context>
    <name>ScreenRoutes</name>
    <message>
        <source>This page could not be opened</source>
        <translation>تعذّر فتح هذه الصفحة</translation>
    </message>
</context>
<context>
    <name>SeasonalAdjustDialog</name>
    <message>
        <source>Seasonal settings</source>
        <translation>الإعدادات الموسمية</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Enabled %1</source>
        <translation>مفعّل %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Times will be adjusted according to the entered percentage</source>
        <translation>سيتم ضبط الأوقات حسب النسبة المدخلة</translation>
    </message>
    <message>
        <source>Times will be applied without changes</source>
        <translation>سيتم تطبيق الأوقات دون تغيير</translation>
    </message>
</context>
<context>
    <name>SecurityEntries</name>
    <message>
        <source>Connect to the module on the local network to save these entries.</source>
        <translation>اتصل بالوحدة عبر الشبكة المحلية لحفظ هذه الإدخالات.</translation>
    </message>
    <message>
        <source>This entry has changed on the module. Open the list again to edit it.</source>
        <translation>تغيّر هذا الإدخال على الوحدة. افتح القائمة مرة أخرى لتعديله.</translation>
    </message>
</context>
<context>
    <name>SelectWiredInputDialog</name>
    <message>
        <source>Select input</source>
        <translation>اختر المدخل</translation>
    </message>
    <message>
        <source>Select which wired input to use for this sensor</source>
        <translation>اختر المدخل السلكي المستخدم لهذا المستشعر</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>المدخل %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>اختيار</translation>
    </message>
</context>
<context>
    <name>SensorCardUtils</name>
    <message>
        <source>No data</source>
        <translation>لا توجد بيانات</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Liters</source>
        <translation>لترات</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>مستوى الماء</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>المسافة</translation>
    </message>
</context>
<context>
    <name>SensorRenderer</name>
    <message>
        <source>Virtual sensor settings</source>
        <translation>إعدادات الحساس الافتراضي</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>الحرارة والرطوبة</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>الحرارة</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>الرطوبة</translation>
    </message>
</context>
<context>
    <name>SensorState2</name>
    <message>
        <source>Remote Err</source>
        <translation>خطأ عن بعد</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>غير موجود</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>خطأ في اللوحة</translation>
    </message>
</context>
<context>
    <name>SensorTypeDialog</name>
    <message>
        <source>Input type</source>
        <translation>نوع المدخل</translation>
    </message>
    <message>
        <source>Choose the type of sensor you want to add</source>
        <translation>اختر نوع المستشعر الذي تريد إضافته</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SensorType_t</name>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>الحرارة والرطوبة</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>درجة الحرارة</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>الرطوبة</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>المسافة</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>لتر</translation>
    </message>
    <message>
        <source>Signal power</source>
        <translation>pw</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>التدفق</translation>
    </message>
    <message>
        <source>Meter reading</source>
        <translation>قراءة العداد</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>الحجم</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>اختبار</translation>
    </message>
</context>
<context>
    <name>SettingsChoiceSheet</name>
    <message>
        <source>Error saving changes</source>
        <translation>خطأ في حفظ التغييرات</translation>
    </message>
</context>
<context>
    <name>SettingsV</name>
    <message>
        <source>Dark mode</source>
        <translation>الوضع الداكن</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>الوضع الفاتح</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>السمة</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>App protection</source>
        <translation>حماية التطبيق</translation>
    </message>
    <message>
        <source>About the new home</source>
        <translation>حول الصفحة الرئيسية الجديدة</translation>
    </message>
    <message>
        <source>What changed and how to use it</source>
        <translation>ما الذي تغيّر وكيف تستخدمه</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>المواقع</translation>
    </message>
    <message>
        <source>Group modules by home, workplace, customer, or any location. This is optional and works offline.</source>
        <translation>جمّع الوحدات حسب المنزل أو مكان العمل أو العميل أو أي موقع. هذا اختياري ويعمل دون اتصال.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>الرئيسية</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Account management</source>
        <translation>إدارة الحساب</translation>
    </message>
    <message>
        <source>View sign-in details and account deletion options</source>
        <translation>عرض تفاصيل تسجيل الدخول وخيارات حذف الحساب</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>About app</source>
        <translation>حول التطبيق</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>الإصدار</translation>
    </message>
    <message>
        <source>© IVRA. All rights reserved.</source>
        <translation>© IVRA. جميع الحقوق محفوظة.</translation>
    </message>
</context>
<context>
    <name>ShareWithV</name>
    <message>
        <source>Withdraw invite</source>
        <translation>سحب الدعوة</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>المشاركة</translation>
    </message>
    <message>
        <source>Ownership offer · waiting for acceptance</source>
        <translation>عرض ملكية · بانتظار القبول</translation>
    </message>
    <message>
        <source>Waiting for acceptance</source>
        <translation>بانتظار القبول</translation>
    </message>
    <message>
        <source>Share with new user</source>
        <translation>المشاركة مع مستخدم جديد</translation>
    </message>
    <message>
        <source>Share with</source>
        <translation>المشاركة مع</translation>
    </message>
    <message>
        <source>Transfer ownership</source>
        <translation>نقل الملكية</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Invite sent to %1. They get access once they accept it in the app.</source>
        <translation>تم إرسال الدعوة إلى %1. سيحصل على الوصول بعد قبولها في التطبيق.</translation>
    </message>
    <message>
        <source>Module successfully shared. Restart the module to apply changes.</source>
        <translation>تمت مشاركة الوحدة بنجاح. أعد تشغيل الوحدة لتطبيق التغييرات.</translation>
    </message>
    <message>
        <source>After transfer, only the new owner can access this device. Are you sure?</source>
        <translation>بعد النقل، لن يصل إلى هذا الجهاز إلا المالك الجديد. هل أنت متأكد؟</translation>
    </message>
    <message>
        <source>Ownership offer sent to %1. The device stays yours until they accept it in the app.</source>
        <translation>تم إرسال عرض الملكية إلى %1. يبقى الجهاز لك حتى يقبله في التطبيق.</translation>
    </message>
    <message>
        <source>Transfer requested; reopen Sharing to check.</source>
        <translation>تم طلب النقل؛ أعد فتح المشاركة للتحقق.</translation>
    </message>
    <message>
        <source>Ownership transferred.</source>
        <translation>تم نقل الملكية.</translation>
    </message>
    <message>
        <source>Withdraw the invite to %1?</source>
        <translation>سحب الدعوة الموجهة إلى %1؟</translation>
    </message>
    <message>
        <source>Are you sure you want to remove access for %1?</source>
        <translation>هل أنت متأكد من إزالة وصول %1؟</translation>
    </message>
</context>
<context>
    <name>SimUserDialog</name>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>إضافة مستخدم SIM</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message>
        <source>Up to 15 letters (7 Persian letters)</source>
        <translation>حتى 15 حرفًا (7 أحرف فارسية)</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>يرجى إدخال رقم الهاتف</translation>
    </message>
</context>
<context>
    <name>SimUsersV</name>
    <message>
        <source>SIM users</source>
        <translation>مستخدمو SIM</translation>
    </message>
    <message>
        <source>Error fetching data</source>
        <translation>خطأ في جلب البيانات</translation>
    </message>
    <message>
        <source>Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card.</source>
        <translation>يمكن للأرقام المدرجة هنا التحكم في الجهاز عبر الرسائل القصيرة وتلقي التنبيهات التي يرسلها من شريحة SIM الخاصة به.</translation>
    </message>
    <message>
        <source>No SIM users yet</source>
        <translation>لا يوجد مستخدمو SIM بعد</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>إضافة مستخدم SIM</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>لتغيير هذا الإعداد، اتصل بشبكة Wi‑Fi المحلية للجهاز</translation>
    </message>
    <message>
        <source>A device keeps up to 8 SIM users. Delete one to add another.</source>
        <translation>يحتفظ الجهاز بما يصل إلى 8 مستخدمين للشريحة. احذف واحدًا لإضافة آخر.</translation>
    </message>
    <message>
        <source>Remove SIM user %1?</source>
        <translation>هل تريد إزالة مستخدم SIM %1؟</translation>
    </message>
    <message>
        <source>This phone number is already added</source>
        <translation>رقم الهاتف هذا مضاف بالفعل</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>SpecialModeDialog</name>
    <message>
        <source>%1 mode active</source>
        <translation>وضع %1 نشط</translation>
    </message>
    <message>
        <source>Use real devices on your local Wi-Fi without SMS sign-in. Device passwords still apply. Cloud access requires a signed-in account.</source>
        <translation>استخدم الأجهزة الحقيقية على شبكة Wi-Fi المحلية دون تسجيل الدخول عبر الرسائل القصيرة. لا تزال كلمات مرور الأجهزة سارية. يتطلب الوصول السحابي حسابًا مسجّل الدخول.</translation>
    </message>
    <message>
        <source>You are currently in %1 mode.</source>
        <translation>أنت حاليًا في وضع %1.</translation>
    </message>
    <message>
        <source>To enable cloud features:</source>
        <translation>لتفعيل الميزات السحابية:</translation>
    </message>
    <message>
        <source>Remote access from anywhere</source>
        <translation>الوصول عن بُعد من أي مكان</translation>
    </message>
    <message>
        <source>Schedule synchronization</source>
        <translation>مزامنة الجداول الزمنية</translation>
    </message>
    <message>
        <source>Push notifications</source>
        <translation>الإشعارات الفورية</translation>
    </message>
    <message>
        <source>Event history</source>
        <translation>سجل الأحداث</translation>
    </message>
    <message>
        <source>Sign in with your phone number to unlock all features.</source>
        <translation>سجّل الدخول برقم هاتفك لفتح جميع الميزات.</translation>
    </message>
    <message>
        <source>Stay in %1</source>
        <translation>البقاء في وضع %1</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>التجريبي</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>دون اتصال</translation>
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
<context>
    <name>SupportDiagnosticsConsentTile</name>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; recent app, packet, command, and connection logs; and account-setup outcomes from the last seven days. A report from the level meter check also carries short sensor signal recordings. Credentials and raw packet contents are removed.</source>
        <translation>تتضمن تفاصيل التطبيق والمنصة؛ والإعدادات والحالة والقياسات لجميع الأجهزة المعروفة؛ وسجلات التطبيق والحزم والأوامر والاتصال الأخيرة. ويتضمن تقرير فحص مقياس المستوى أيضًا تسجيلات قصيرة لإشارة المستشعر. تتم إزالة بيانات الاعتماد والمحتويات الخام للحزم.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>مشاركة بيانات التشخيص مع الدعم</translation>
    </message>
</context>
<context>
    <name>SupportEmojiPicker</name>
    <message>
        <source>Choose an emoji</source>
        <translation>اختر رمزًا تعبيريًا</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SupportEmojiPickerButton</name>
    <message>
        <source>Emoji</source>
        <translation>رمز تعبيري</translation>
    </message>
</context>
<context>
    <name>SupportHubV</name>
    <message>
        <source>Contact support</source>
        <translation>اتصل بالدعم</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>How can we help?</source>
        <translation>كيف يمكننا المساعدة؟</translation>
    </message>
    <message>
        <source>Ask a question or report a problem, then follow the conversation here.</source>
        <translation>اطرح سؤالًا أو أبلغ عن مشكلة، ثم تابع المحادثة هنا.</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>طلب المساعدة</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>تصبح رسالتك طلب دعم يمكنك العودة إليه في أي وقت.</translation>
    </message>
    <message>
        <source>Active requests</source>
        <translation>الطلبات النشطة</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>بانتظارك</translation>
    </message>
    <message>
        <source>My requests</source>
        <translation>طلباتي</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>الدعم غير متاح</translation>
    </message>
    <message>
        <source>We could not connect to support. Please try again shortly.</source>
        <translation>تعذّر الاتصال بالدعم. يرجى المحاولة بعد قليل.</translation>
    </message>
    <message>
        <source>No requests yet</source>
        <translation>لا توجد طلبات بعد</translation>
    </message>
    <message>
        <source>Your support conversations will stay here.</source>
        <translation>ستبقى محادثات الدعم الخاصة بك هنا.</translation>
    </message>
</context>
<context>
    <name>SupportMessageBubble</name>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Copy full message</source>
        <translation>نسخ الرسالة كاملة</translation>
    </message>
    <message>
        <source>More attachments of this message are listed under Attachments.</source>
        <translation>المرفقات الأخرى لهذه الرسالة مدرجة ضمن المرفقات.</translation>
    </message>
</context>
<context>
    <name>SupportSnapshotDialog</name>
    <message>
        <source>Send updated diagnostics</source>
        <translation>إرسال تشخيصات محدّثة</translation>
    </message>
    <message>
        <source>Try the action that had the problem, then send updated information here. It will be added to this conversation.</source>
        <translation>جرّب الإجراء الذي حدثت فيه المشكلة، ثم أرسل المعلومات المحدّثة من هنا. ستُضاف إلى هذه المحادثة.</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>الجهاز المرتبط (اختياري)</translation>
    </message>
    <message>
        <source>How is it working now?</source>
        <translation>كيف يعمل الآن؟</translation>
    </message>
    <message>
        <source>The problem still happens</source>
        <translation>المشكلة ما زالت تحدث</translation>
    </message>
    <message>
        <source>It is working now</source>
        <translation>يعمل الآن</translation>
    </message>
    <message>
        <source>I haven’t tested again</source>
        <translation>لم أجرّب مرة أخرى</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>لم يتم اختيار جهاز</translation>
    </message>
</context>
<context>
    <name>SupportTexts</name>
    <message>
        <source>Received</source>
        <translation>تم الاستلام</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>قيد المعالجة</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>بانتظار ردك</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>تم الحل</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>مغلق</translation>
    </message>
    <message>
        <source>Account and access</source>
        <translation>الحساب والوصول</translation>
    </message>
    <message>
        <source>App or website</source>
        <translation>التطبيق أو الموقع</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>الاتصال</translation>
    </message>
    <message>
        <source>Device problem</source>
        <translation>مشكلة في الجهاز</translation>
    </message>
    <message>
        <source>General help</source>
        <translation>مساعدة عامة</translation>
    </message>
</context>
<context>
    <name>SupportTicketV</name>
    <message>
        <source>Contact support</source>
        <translation>اتصل بالدعم</translation>
    </message>
    <message>
        <source>Issue resolved?</source>
        <translation>هل تم حل المشكلة؟</translation>
    </message>
    <message>
        <source>Mark solved</source>
        <translation>وضع علامة تم الحل</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>الدعم غير متاح</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Support requested updated device information</source>
        <translation>طلب الدعم معلومات محدّثة عن الجهاز</translation>
    </message>
    <message>
        <source>Complete the requested checks, then send the updated device information.</source>
        <translation>أكمل الفحوصات المطلوبة، ثم أرسل معلومات الجهاز المحدّثة.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>مشاركة بيانات التشخيص مع الدعم</translation>
    </message>
    <message>
        <source>Diagnostic updates</source>
        <translation>تحديثات التشخيص</translation>
    </message>
    <message>
        <source>Try the action that had the problem, then send updated information here. It will be added to this conversation.</source>
        <translation>جرّب الإجراء الذي حدثت فيه المشكلة، ثم أرسل المعلومات المحدّثة من هنا. ستُضاف إلى هذه المحادثة.</translation>
    </message>
    <message>
        <source>Latest diagnostics captured: </source>
        <translation>آخر تشخيصات مسجّلة: </translation>
    </message>
    <message>
        <source>Send updated diagnostics</source>
        <translation>إرسال تشخيصات محدّثة</translation>
    </message>
    <message>
        <source>The last upload has not been confirmed. Send again will retry the same captured information.</source>
        <translation>لم يتم تأكيد آخر رفع. ستعيد &quot;إرسال مرة أخرى&quot; محاولة إرسال المعلومات نفسها.</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>تم إنشاء طلب الدعم</translation>
    </message>
    <message>
        <source>The support team is waiting for your reply.</source>
        <translation>فريق الدعم بانتظار ردك.</translation>
    </message>
    <message>
        <source>Reopen request</source>
        <translation>إعادة فتح الطلب</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>المحادثة</translation>
    </message>
    <message>
        <source>You</source>
        <translation>أنت</translation>
    </message>
    <message>
        <source>Ivra support</source>
        <translation>دعم Ivra</translation>
    </message>
    <message>
        <source>Sending a new reply will reopen this request.</source>
        <translation>سيؤدي إرسال رد جديد إلى إعادة فتح هذا الطلب.</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>الرد</translation>
    </message>
    <message>
        <source>Write your reply…</source>
        <translation>اكتب ردك…</translation>
    </message>
    <message>
        <source>Send reply</source>
        <translation>إرسال الرد</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>المرفقات</translation>
    </message>
    <message>
        <source>No screenshots or documents attached.</source>
        <translation>لا توجد لقطات شاشة أو مستندات مرفقة.</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>حذف الرسالة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Delete this message from your conversation?</source>
        <translation>هل تريد حذف هذه الرسالة من محادثتك؟</translation>
    </message>
    <message>
        <source>This attachment is larger than 20 MB and cannot be downloaded.</source>
        <translation>هذا المرفق أكبر من 20 ميغابايت ولا يمكن تنزيله.</translation>
    </message>
    <message>
        <source>Updated device information sent</source>
        <translation>تم إرسال معلومات الجهاز المحدّثة</translation>
    </message>
</context>
<context>
    <name>TextDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>UpdateNoticeSheet</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>التالي</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>It opens on the device you used last, with its controls on the screen.</source>
        <translation>يفتح على آخر جهاز استخدمته، مع أدوات التحكم الخاصة به على الشاشة.</translation>
    </message>
    <message>
        <source>Swipe the page sideways to move to the next device (on a wide screen, use the arrows beside the card).</source>
        <translation>اسحب الصفحة جانبيًا للانتقال إلى الجهاز التالي (على شاشة عريضة، استخدم الأسهم بجانب البطاقة).</translation>
    </message>
    <message>
        <source>Tap the device card at the bottom to choose another device, or to open its schedules, If-Then rules, scenes and history.</source>
        <translation>اضغط على بطاقة الجهاز في الأسفل لاختيار جهاز آخر، أو لفتح جداوله وقواعد إذا-فإن والمشاهد والسجل.</translation>
    </message>
    <message>
        <source>The gear on the card opens the device&apos;s settings.</source>
        <translation>يفتح رمز الترس على البطاقة إعدادات الجهاز.</translation>
    </message>
    <message>
        <source>Prefer the list of all your devices? In the menu, turn on Settings &gt; Home &gt; Classic home. You can switch back at any time.</source>
        <translation>تفضّل قائمة كل أجهزتك؟ من القائمة، فعّل الإعدادات &gt; الصفحة الرئيسية &gt; الصفحة الرئيسية الكلاسيكية. يمكنك العودة في أي وقت.</translation>
    </message>
    <message>
        <source>Home has a new design</source>
        <translation>للصفحة الرئيسية تصميم جديد</translation>
    </message>
    <message>
        <source>The app now opens straight on a device, so its controls are always at hand.</source>
        <translation>يفتح التطبيق الآن مباشرة على جهاز، فتكون أدوات تحكمه في متناولك دائمًا.</translation>
    </message>
    <message>
        <source>Use classic home</source>
        <translation>استخدام الصفحة الرئيسية الكلاسيكية</translation>
    </message>
</context>
<context>
    <name>UserNamePrompt</name>
    <message>
        <source>Enter a name or choose Not now.</source>
        <translation>أدخل اسمًا أو اختر «ليس الآن».</translation>
    </message>
</context>
<context>
    <name>UserNamePromptDialog</name>
    <message>
        <source>What should others call you?</source>
        <translation>بماذا يناديك الآخرون؟</translation>
    </message>
    <message>
        <source>This name will appear to people who share devices with you and in device activity.</source>
        <translation>سيظهر هذا الاسم للأشخاص الذين يشاركونك الأجهزة وفي نشاط الأجهزة.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>ليس الآن</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>جارٍ الحفظ...</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>The link did not open</source>
        <translation>لم يُفتح الرابط</translation>
    </message>
    <message>
        <source>No browser opened this address. Copy it and open it in a browser:</source>
        <translation>لم يفتح أي متصفح هذا العنوان. انسخه وافتحه في متصفح:</translation>
    </message>
</context>
<context>
    <name>VirtualMode</name>
    <message>
        <source>Manual</source>
        <translation>يدوي</translation>
    </message>
    <message>
        <source>Linear bounce</source>
        <translation>ارتداد خطي</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>مربعي</translation>
    </message>
    <message>
        <source>Sine-lite</source>
        <translation>جيبي مبسّط</translation>
    </message>
    <message>
        <source>Only changes when you set a runtime or saved value.</source>
        <translation>لا يتغير إلا عند تعيين قيمة تشغيل أو قيمة محفوظة.</translation>
    </message>
    <message>
        <source>Moves by delta and bounces between low and high.</source>
        <translation>يتحرك بمقدار الدلتا ويرتد بين الأدنى والأعلى.</translation>
    </message>
    <message>
        <source>Toggles between low and high using the period.</source>
        <translation>يتبدّل بين الأدنى والأعلى حسب الدورة.</translation>
    </message>
    <message>
        <source>Cycles smoothly between low and high using a small firmware table.</source>
        <translation>يدور بسلاسة بين الأدنى والأعلى باستخدام جدول صغير في البرنامج الثابت.</translation>
    </message>
</context>
<context>
    <name>VirtualSensorSettingsV</name>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>سليم</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>غير موجود</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>خطأ في اللوحة</translation>
    </message>
    <message>
        <source>NA</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>Virtual sensor</source>
        <translation>مستشعر افتراضي</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Delete sensor</source>
        <translation>حذف المستشعر</translation>
    </message>
    <message>
        <source>Sensor %1 was not found.</source>
        <translation>لم يُعثر على المستشعر ‎%1.</translation>
    </message>
    <message>
        <source>Sensor %1 is not a virtual sensor.</source>
        <translation>المستشعر ‎%1 ليس مستشعرًا افتراضيًا.</translation>
    </message>
    <message>
        <source>Could not reach the device</source>
        <translation>تعذّر الوصول إلى الجهاز</translation>
    </message>
    <message>
        <source>Runtime value applied.</source>
        <translation>تم تطبيق قيمة التشغيل.</translation>
    </message>
    <message>
        <source>Runtime values applied.</source>
        <translation>تم تطبيق قيم التشغيل.</translation>
    </message>
    <message>
        <source>%1 of %2 runtime values applied.</source>
        <translation>تم تطبيق ‎%1 من ‎%2 من قيم التشغيل.</translation>
    </message>
    <message>
        <source>Virtual sensor saved.</source>
        <translation>تم حفظ المستشعر الافتراضي.</translation>
    </message>
    <message>
        <source>Delete this virtual sensor?</source>
        <translation>هل تريد حذف هذا المستشعر الافتراضي؟</translation>
    </message>
    <message>
        <source>Virtual sensor deleted.</source>
        <translation>تم حذف المستشعر الافتراضي.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>المستشعر ‎%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>محلي</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>عن بُعد</translation>
    </message>
    <message>
        <source>Pulse error</source>
        <translation>خطأ النبضة</translation>
    </message>
    <message>
        <source>Runtime flags</source>
        <translation>علامات التشغيل</translation>
    </message>
    <message>
        <source>Generated values</source>
        <translation>القيم المولَّدة</translation>
    </message>
    <message>
        <source>Add value</source>
        <translation>إضافة قيمة</translation>
    </message>
    <message>
        <source>Apply runtime</source>
        <translation>تطبيق أثناء التشغيل</translation>
    </message>
    <message>
        <source>Save definition</source>
        <translation>حفظ التعريف</translation>
    </message>
    <message>
        <source>Value %1</source>
        <translation>القيمة ‎%1</translation>
    </message>
    <message>
        <source>Apply this value at runtime</source>
        <translation>تطبيق هذه القيمة أثناء التشغيل</translation>
    </message>
    <message>
        <source>Remove value</source>
        <translation>إزالة القيمة</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>النمط</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>الأدنى</translation>
    </message>
    <message>
        <source>High</source>
        <translation>الأعلى</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>الدلتا</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>الدورة</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>الضوضاء</translation>
    </message>
</context>
<context>
    <name>WDeviceNotFound</name>
    <message>
        <source>No new devices found yet.</source>
        <translation>لم يتم العثور على أجهزة جديدة بعد.</translation>
    </message>
    <message>
        <source>For faster connection, please check the following:</source>
        <translation>لاتصال أسرع، يرجى التحقق مما يلي:</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>الهاتف والجهاز متصلان بشبكة Wi-Fi نفسها.</translation>
    </message>
    <message>
        <source>Turn off VPN temporarily.</source>
        <translation>أوقف تشغيل VPN مؤقتًا.</translation>
    </message>
</context>
<context>
    <name>WLastUpdate</name>
    <message>
        <source>Updated %1</source>
        <translation>آخر تحديث %1</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>فشل التحديث</translation>
    </message>
</context>
<context>
    <name>WNewDeviceCard</name>
    <message>
        <source>New device detected</source>
        <translation>تم اكتشاف جهاز جديد</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>المعرّف</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>The device will not be added</source>
        <translation>لن تتم إضافة الجهاز</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>You can change this later from the Devices page in the side menu.</source>
        <translation>يمكنك تغيير ذلك لاحقًا من صفحة الأجهزة في القائمة الجانبية.</translation>
    </message>
</context>
<context>
    <name>WSS_ON_OFF</name>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>صفارة الإنذار</translation>
    </message>
</context>
<context>
    <name>WSceneCard</name>
    <message>
        <source>Scene %1</source>
        <translation>المشهد %1</translation>
    </message>
</context>
<context>
    <name>WorkspaceControlsV</name>
    <message>
        <source>Outputs</source>
        <translation>المخارج</translation>
    </message>
    <message numerus="yes">
        <source>%n on</source>
        <translation>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
            <numerusform>%Ln قيد التشغيل</numerusform>
        </translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>Manage scenes</source>
        <translation>إدارة المشاهد</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Ungrouped</source>
        <translation>بدون مجموعة</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>إدارة المجموعات</translation>
    </message>
    <message>
        <source>No controls or readings in this group.</source>
        <translation>لا توجد عناصر تحكم أو قراءات في هذه المجموعة.</translation>
    </message>
    <message>
        <source>This device has no controls or readings yet.</source>
        <translation>لا يحتوي هذا الجهاز على عناصر تحكم أو قراءات بعد.</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>المستشعرات</translation>
    </message>
</context>
<context>
    <name>WorkspaceDeviceBar</name>
    <message>
        <source>Previous device</source>
        <translation>الجهاز السابق</translation>
    </message>
    <message>
        <source>Next device</source>
        <translation>الجهاز التالي</translation>
    </message>
</context>
<context>
    <name>WorkspaceDeviceCard</name>
    <message>
        <source>Switch device</source>
        <translation>تبديل الجهاز</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
</context>
<context>
    <name>WsHub</name>
    <message>
        <source>Network scan error: %1</source>
        <translation>خطأ في فحص الشبكة: %1</translation>
    </message>
    <message>
        <source>Configuration is not available from %1</source>
        <translation>الإعدادات غير متاحة من %1</translation>
    </message>
    <message>
        <source>No configuration received from %1</source>
        <translation>لم يتم استلام أي إعدادات من %1</translation>
    </message>
    <message>
        <source>The new IP belongs to another device (%1)</source>
        <translation>عنوان IP الجديد يخص جهازًا آخر (%1)</translation>
    </message>
    <message>
        <source>IP %1 belongs to another device (%2)</source>
        <translation>عنوان IP %1 يخص جهازًا آخر (%2)</translation>
    </message>
</context>
<context>
    <name>ZoneM</name>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source> min </source>
        <translation> دقيقة </translation>
    </message>
    <message>
        <source>After </source>
        <translation>بعد </translation>
    </message>
</context>
<context>
    <name>_ConnectivitySheet</name>
    <message>
        <source>GPRS is connected, but internet data is failing — often the SIM is out of credit or its data package has expired.</source>
        <translation>GPRS متصل، لكن بيانات الإنترنت لا تعمل — غالبًا نفد رصيد الشريحة أو انتهت باقة البيانات.</translation>
    </message>
    <message>
        <source>The cellular modem is not responding.</source>
        <translation>مودم الشبكة الخلوية لا يستجيب.</translation>
    </message>
    <message>
        <source>No SIM card is detected.</source>
        <translation>لم يتم اكتشاف شريحة SIM.</translation>
    </message>
    <message>
        <source>The SIM has no network coverage.</source>
        <translation>لا توجد تغطية شبكة للشريحة.</translation>
    </message>
    <message>
        <source>The SIM has signal but no data connection — usually credit or APN.</source>
        <translation>للشريحة إشارة لكن لا يوجد اتصال بيانات — عادةً بسبب الرصيد أو إعداد APN.</translation>
    </message>
    <message>
        <source>The device cannot join its saved Wi-Fi network.</source>
        <translation>لا يستطيع الجهاز الاتصال بشبكة Wi-Fi المحفوظة.</translation>
    </message>
    <message>
        <source>Connected over the internet</source>
        <translation>متصل عبر الإنترنت</translation>
    </message>
    <message>
        <source>Connected directly</source>
        <translation>متصل مباشرةً</translation>
    </message>
    <message>
        <source>Reachable on this network only</source>
        <translation>متاح على هذه الشبكة فقط</translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>لا يمكن الوصول إلى هذا الجهاز</translation>
    </message>
    <message>
        <source>Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.</source>
        <translation>تنتقل الأوامر عبر السحابة. الانضمام إلى شبكة Wi-Fi نفسها التي يتصل بها الجهاز يمنحك اتصالًا مباشرًا أسرع.</translation>
    </message>
    <message>
        <source>Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.</source>
        <translation>هاتفك يتواصل مع الجهاز عبر الشبكة المحلية، وهو أسرع مسار. والجهاز متاح أيضًا عبر الإنترنت.</translation>
    </message>
    <message>
        <source>The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.</source>
        <translation>الجهاز غير متصل بالإنترنت، لذا لن تتمكن من التحكم به بعد مغادرة شبكة Wi-Fi هذه.</translation>
    </message>
    <message>
        <source>Last reported: </source>
        <translation>آخر ما أُبلغ عنه: </translation>
    </message>
    <message>
        <source>It is not answering over any connection.</source>
        <translation>لا يستجيب عبر أي اتصال.</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>Wi‑Fi</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>إيثرنت</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Wi-Fi access point</source>
        <translation>نقطة وصول Wi-Fi</translation>
    </message>
    <message>
        <source>Broadcasting its own setup network</source>
        <translation>يبث شبكة الإعداد الخاصة به</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>الاتصال المحلي نشط؛ قد يُبلغ هذا البرنامج الثابت القديم عن حالة Wi-Fi بشكل غير صحيح</translation>
    </message>
    <message>
        <source>Saved network not joined</source>
        <translation>لم يتصل بالشبكة المحفوظة</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>الشبكة الخلوية</translation>
    </message>
    <message>
        <source>No status reported yet</source>
        <translation>لم يُبلَّغ عن أي حالة بعد</translation>
    </message>
    <message>
        <source>Modem not responding</source>
        <translation>المودم لا يستجيب</translation>
    </message>
    <message>
        <source>No SIM card detected</source>
        <translation>لم يتم اكتشاف شريحة SIM</translation>
    </message>
    <message>
        <source>Searching for a network</source>
        <translation>جارٍ البحث عن شبكة</translation>
    </message>
    <message>
        <source>Signal %1 · no data connection</source>
        <translation>الإشارة %1 · لا يوجد اتصال بيانات</translation>
    </message>
    <message>
        <source>Data connected · %1 · roaming</source>
        <translation>البيانات متصلة · %1 · تجوال</translation>
    </message>
    <message>
        <source>Data connected · %1</source>
        <translation>البيانات متصلة · %1</translation>
    </message>
    <message>
        <source>This phone to the device</source>
        <translation>هذا الهاتف إلى الجهاز</translation>
    </message>
    <message>
        <source>Direct, over your local network</source>
        <translation>مباشر، عبر شبكتك المحلية</translation>
    </message>
    <message>
        <source>No direct connection right now</source>
        <translation>لا يوجد اتصال مباشر حاليًا</translation>
    </message>
    <message>
        <source>The device to the internet</source>
        <translation>الجهاز إلى الإنترنت</translation>
    </message>
    <message>
        <source>Connected — reachable from anywhere</source>
        <translation>متصل — يمكن الوصول إليه من أي مكان</translation>
    </message>
    <message>
        <source>Not connected — no access from outside this network</source>
        <translation>غير متصل — لا وصول من خارج هذه الشبكة</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>غير معروف حاليًا</translation>
    </message>
    <message>
        <source>Turned off for this device</source>
        <translation>مُعطَّل لهذا الجهاز</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>المودم</translation>
    </message>
    <message>
        <source>Responding</source>
        <translation>يستجيب</translation>
    </message>
    <message>
        <source>Not responding</source>
        <translation>لا يستجيب</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>شريحة SIM</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>جاهزة</translation>
    </message>
    <message>
        <source>Not detected</source>
        <translation>غير مكتشفة</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>الشبكة</translation>
    </message>
    <message>
        <source>Registered (roaming)</source>
        <translation>مسجّل (تجوال)</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>مسجّل</translation>
    </message>
    <message>
        <source>No coverage</source>
        <translation>لا توجد تغطية</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>بيانات الجوال</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>عنوان IP</translation>
    </message>
    <message>
        <source>Assigned</source>
        <translation>مُعيَّن</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>غير مُعيَّن</translation>
    </message>
    <message>
        <source>Last reported %1</source>
        <translation>آخر إبلاغ %1</translation>
    </message>
    <message>
        <source>Last reported connections</source>
        <translation>آخر الاتصالات المُبلَّغ عنها</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>الاتصالات</translation>
    </message>
    <message>
        <source>Reach</source>
        <translation>الوصول</translation>
    </message>
    <message>
        <source>Cellular detail</source>
        <translation>تفاصيل الشبكة الخلوية</translation>
    </message>
    <message>
        <source>Things to check</source>
        <translation>أمور يجب التحقق منها</translation>
    </message>
    <message>
        <source>Make sure the device is powered on.</source>
        <translation>تأكد من أن الجهاز قيد التشغيل.</translation>
    </message>
    <message>
        <source>Check the device’s Wi‑Fi or Ethernet connection.</source>
        <translation>تحقق من اتصال Wi‑Fi أو إيثرنت الخاص بالجهاز.</translation>
    </message>
    <message>
        <source>Verify your phone has an active internet connection.</source>
        <translation>تأكد من أن هاتفك متصل بالإنترنت.</translation>
    </message>
    <message>
        <source>For direct control, connect your phone to the same Wi‑Fi network as the device.</source>
        <translation>للتحكم المباشر، وصّل هاتفك بشبكة Wi‑Fi نفسها التي يتصل بها الجهاز.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Connected · %1 (%2)</source>
        <translation>متصل · %1 (%2)</translation>
    </message>
</context>
<context>
    <name>_DashboardItemTile</name>
    <message>
        <source>%1 is unreachable</source>
        <translation>لا يمكن الوصول إلى %1</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>غير متاح</translation>
    </message>
</context>
<context>
    <name>_DeviceActions</name>
    <message>
        <source>Unreachable: these open once the device is back.</source>
        <translation>غير متاح: تفتح هذه عند عودة الجهاز.</translation>
    </message>
</context>
<context>
    <name>_DeviceCard</name>
    <message>
        <source>Open device details</source>
        <translation>فتح تفاصيل الجهاز</translation>
    </message>
    <message>
        <source>Collapse device information</source>
        <translation>طي معلومات الجهاز</translation>
    </message>
    <message>
        <source>Expand device information</source>
        <translation>توسيع معلومات الجهاز</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>يدوي</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>إصدار البرنامج الثابت</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>إصدار العتاد</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>إخفاء</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
</context>
<context>
    <name>_HomeLocationAssignmentSheet</name>
    <message>
        <source>Assign locations</source>
        <translation>تعيين المواقع</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>إضافة موقع</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>لا توجد مواقع بعد</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>إنشاء موقع</translation>
    </message>
</context>
<context>
    <name>_LargeMetric</name>
    <message>
        <source>Favorite</source>
        <translation>مفضلة</translation>
    </message>
</context>
<context>
    <name>_LocationModulesSheet</name>
    <message>
        <source>Assign modules</source>
        <translation>تعيين الوحدات</translation>
    </message>
    <message>
        <source>Search by name, ID or type</source>
        <translation>ابحث بالاسم أو المعرّف أو النوع</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>No modules available</source>
        <translation>لا توجد وحدات متاحة</translation>
    </message>
    <message>
        <source>No device matches &quot;%1&quot;.</source>
        <translation>لا يوجد جهاز يطابق &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>_LocationNameDialog</name>
    <message>
        <source>Rename location</source>
        <translation>إعادة تسمية الموقع</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>إنشاء موقع</translation>
    </message>
    <message>
        <source>Location name</source>
        <translation>اسم الموقع</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>_ModuleCardHeader</name>
    <message>
        <source>Online</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>غير متاح</translation>
    </message>
</context>
<context>
    <name>_PendingEnrollmentCard</name>
    <message>
        <source>Account setup pending</source>
        <translation>إعداد الحساب قيد الانتظار</translation>
    </message>
    <message>
        <source>Completing account setup</source>
        <translation>جارٍ إكمال إعداد الحساب</translation>
    </message>
    <message>
        <source>Device added to your account</source>
        <translation>تمت إضافة الجهاز إلى حسابك</translation>
    </message>
    <message>
        <source>Device account</source>
        <translation>حساب الجهاز</translation>
    </message>
    <message>
        <source>Make sure your phone has internet, then return to the app. We will finish setup automatically. You can use local control in the meantime.</source>
        <translation>تأكد من أن هاتفك متصل بالإنترنت، ثم عُد إلى التطبيق. سنكمل الإعداد تلقائيًا. يمكنك استخدام التحكم المحلي في هذه الأثناء.</translation>
    </message>
    <message>
        <source>Checking device ownership and completing account setup…</source>
        <translation>جارٍ التحقق من ملكية الجهاز وإكمال إعداد الحساب…</translation>
    </message>
    <message>
        <source>The device is linked to your account. Remote control will be available when the device connects to the internet.</source>
        <translation>تم ربط الجهاز بحسابك. سيتوفر التحكم عن بُعد عندما يتصل الجهاز بالإنترنت.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account and remains owned by another account.</source>
        <translation>اتصال الإنترنت مفعّل. هذا الجهاز مشارك مع حسابك ويبقى مملوكًا لحساب آخر.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to another account, so it was not added to your account.</source>
        <translation>اتصال الإنترنت مفعّل. هذا الجهاز يخص حسابًا آخر، لذلك لم تتم إضافته إلى حسابك.</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but this device is not registered for account assignment. Please contact support.</source>
        <translation>اتصال الإنترنت مفعّل، لكن هذا الجهاز غير مسجل للربط بحساب. يرجى التواصل مع الدعم.</translation>
    </message>
    <message>
        <source>Account setup could not be completed. Reconnect locally or scan the device’s QR code to try again. Contact support if this continues.</source>
        <translation>تعذّر إكمال إعداد الحساب. أعد الاتصال محليًا أو امسح رمز QR الخاص بالجهاز للمحاولة مرة أخرى. تواصل مع الدعم إذا استمرت المشكلة.</translation>
    </message>
    <message>
        <source>Automatic setup expired. Reconnect locally or scan the device’s QR code to start again.</source>
        <translation>انتهت صلاحية الإعداد التلقائي. أعد الاتصال محليًا أو امسح رمز QR الخاص بالجهاز للبدء من جديد.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
</context>
<context>
    <name>_ReactiveDashboardAlerts</name>
    <message>
        <source>Important alerts</source>
        <translation>تنبيهات مهمة</translation>
    </message>
</context>
<context>
    <name>_RoomNameDialog</name>
    <message>
        <source>Rename room</source>
        <translation>إعادة تسمية الغرفة</translation>
    </message>
    <message>
        <source>Add room</source>
        <translation>إضافة غرفة</translation>
    </message>
    <message>
        <source>Room name</source>
        <translation>اسم الغرفة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>_RoomPanel</name>
    <message>
        <source>Room options</source>
        <translation>خيارات الغرفة</translation>
    </message>
    <message>
        <source>Rename room</source>
        <translation>إعادة تسمية الغرفة</translation>
    </message>
    <message>
        <source>Delete room</source>
        <translation>حذف الغرفة</translation>
    </message>
    <message>
        <source>Room is empty</source>
        <translation>الغرفة فارغة</translation>
    </message>
    <message>
        <source>Add dashboard items to this room from the Add menu.</source>
        <translation>أضف عناصر لوحة المعلومات إلى هذه الغرفة من قائمة الإضافة.</translation>
    </message>
</context>
<context>
    <name>_SceneChip</name>
    <message>
        <source>This scene has no id, so it cannot be run.</source>
        <translation>هذا المشهد بلا معرّف، لذا لا يمكن تشغيله.</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>مشهد</translation>
    </message>
</context>
<context>
    <name>_SectionManagerTile</name>
    <message>
        <source>Move up</source>
        <translation>نقل لأعلى</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>نقل لأسفل</translation>
    </message>
</context>
<context>
    <name>_SecurityModuleCard</name>
    <message>
        <source>Siren</source>
        <translation>الصفارة</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>_UnreachableBadge</name>
    <message>
        <source>Unreachable</source>
        <translation>غير متاح</translation>
    </message>
</context>
<context>
    <name>_UnreachablePill</name>
    <message>
        <source>Unreachable</source>
        <translation>غير متاح</translation>
    </message>
</context>
<context>
    <name>_WaterModuleCard</name>
    <message>
        <source>Water level</source>
        <translation>مستوى الماء</translation>
    </message>
    <message>
        <source>No water value is available yet.</source>
        <translation>لا تتوفر قيمة للماء بعد.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>_WateringModuleCard</name>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>No watering schedules are configured.</source>
        <translation>لا توجد جداول ري مُعدّة.</translation>
    </message>
</context>
<context>
    <name>_WorkspacePickerSheetState</name>
    <message>
        <source>Search by name, ID or type</source>
        <translation>البحث بالاسم أو المعرّف أو النوع</translation>
    </message>
    <message>
        <source>Location order</source>
        <translation>ترتيب الموقع</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Online first</source>
        <translation>المتصل أولاً</translation>
    </message>
    <message>
        <source>Recently used</source>
        <translation>المستخدمة مؤخرًا</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>الترتيب</translation>
    </message>
    <message>
        <source>Manage locations</source>
        <translation>إدارة المواقع</translation>
    </message>
    <message>
        <source>No other devices here.</source>
        <translation>لا توجد أجهزة أخرى هنا.</translation>
    </message>
    <message>
        <source>No device matches &quot;%1&quot;.</source>
        <translation>لا يوجد جهاز يطابق &quot;%1&quot;.</translation>
    </message>
</context>
</TS>
