<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa">
<context>
    <name>ACEditV</name>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Turn the output on and off</source>
        <translation>روشن و خاموش کردن خروجی</translation>
    </message>
    <message>
        <source>Turn %1 on and off</source>
        <translation>روشن و خاموش کردن %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Controller Type</source>
        <translation>نوع کنترلر</translation>
    </message>
    <message>
        <source>Measured value</source>
        <translation>مقدار اندازه‌گیری</translation>
    </message>
    <message>
        <source>Select measured value</source>
        <translation>انتخاب مقدار اندازه‌گیری</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>انتخاب خروجی</translation>
    </message>
    <message>
        <source>Thresholds</source>
        <translation>آستانه‌ها</translation>
    </message>
    <message>
        <source>Lower threshold</source>
        <translation>آستانه پایین</translation>
    </message>
    <message>
        <source>Upper threshold</source>
        <translation>آستانه بالا</translation>
    </message>
    <message>
        <source>ON when the value is below %1</source>
        <translation>روشن وقتی مقدار کمتر از %1 است</translation>
    </message>
    <message>
        <source>OFF when the value is above %1</source>
        <translation>خاموش وقتی مقدار بیشتر از %1 است</translation>
    </message>
    <message>
        <source>ON when the value is above %1</source>
        <translation>روشن وقتی مقدار بیشتر از %1 است</translation>
    </message>
    <message>
        <source>OFF when the value is below %1</source>
        <translation>خاموش وقتی مقدار کمتر از %1 است</translation>
    </message>
    <message>
        <source>Sensor filtering</source>
        <translation>فیلتر حسگر</translation>
    </message>
    <message>
        <source>Stable time</source>
        <translation>زمان پایداری</translation>
    </message>
    <message>
        <source>The sensor condition must stay true before ACS acts. 0 disables this wait.</source>
        <translation>شرط حسگر باید این مدت برقرار بماند تا کنترلر عمل کند. صفر این انتظار را غیرفعال می‌کند.</translation>
    </message>
    <message>
        <source>Fail-safe</source>
        <translation>ایمنی خطا</translation>
    </message>
    <message>
        <source>On sensor error</source>
        <translation>هنگام خطای حسگر</translation>
    </message>
    <message>
        <source>When the sensor has no valid reading for 30 seconds, or the stable time if longer.</source>
        <translation>وقتی حسگر ۳۰ ثانیه، یا اگر زمان پایداری بیشتر باشد همان مدت، خوانش معتبری ندارد.</translation>
    </message>
    <message>
        <source>Maximum ON time</source>
        <translation>حداکثر زمان روشن بودن</translation>
    </message>
    <message>
        <source>If the output stays on longer, the controller turns it off. It turns it on again only after the value has come back between the thresholds.</source>
        <translation>اگر خروجی بیشتر از این روشن بماند، کنترلر آن را خاموش می‌کند و فقط وقتی مقدار دوباره بین دو آستانه برگردد آن را روشن می‌کند.</translation>
    </message>
    <message>
        <source>Controller Name</source>
        <translation>نام کنترلر</translation>
    </message>
    <message>
        <source>Turn the output off (recommended)</source>
        <translation>خاموش کردن خروجی (پیشنهادی)</translation>
    </message>
    <message>
        <source>Turn the output on</source>
        <translation>روشن کردن خروجی</translation>
    </message>
    <message>
        <source>Leave the output as it is</source>
        <translation>خروجی همان‌طور بماند</translation>
    </message>
    <message>
        <source>Controller name cannot be empty</source>
        <translation>نام کنترلر نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Sensor not selected</source>
        <translation>حسگر انتخاب نشده است</translation>
    </message>
    <message>
        <source>Enter the lower threshold</source>
        <translation>آستانه پایین را وارد کنید</translation>
    </message>
    <message>
        <source>Enter the upper threshold</source>
        <translation>آستانه بالا را وارد کنید</translation>
    </message>
    <message>
        <source>The lower threshold must be less than the upper threshold</source>
        <translation>آستانه پایین باید کمتر از آستانه بالا باشد</translation>
    </message>
    <message>
        <source>Stable time cannot be negative</source>
        <translation>زمان پایداری نمی‌تواند منفی باشد</translation>
    </message>
</context>
<context>
    <name>AC_t</name>
    <message>
        <source>N/A</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>دوحالته</translation>
    </message>
</context>
<context>
    <name>ACsV</name>
    <message>
        <source>Advanced controllers</source>
        <translation>کنترلرهای پیشرفته</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the controllers saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>کنترلرهای ذخیره‌شده روی این دستگاه خوانده نشد. یک کنترلر جدید ممکن است جای یکی از آن‌ها را بگیرد، پس افزودن تا خوانده شدن آن‌ها منتظر می‌ماند.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>ON below %1 / OFF above %2</source>
        <translation>روشن زیر %1 / خاموش بالای %2</translation>
    </message>
    <message>
        <source>ON above %1 / OFF below %2</source>
        <translation>روشن بالای %1 / خاموش زیر %2</translation>
    </message>
    <message>
        <source>Lower: %1</source>
        <translation>پایین: %1</translation>
    </message>
    <message>
        <source>Upper: %1</source>
        <translation>بالا: %1</translation>
    </message>
    <message>
        <source>Stable: %1</source>
        <translation>پایداری: %1</translation>
    </message>
    <message>
        <source>Sensor error: %1</source>
        <translation>خطای حسگر: %1</translation>
    </message>
    <message>
        <source>Max ON: %1</source>
        <translation>حداکثر روشن: %1</translation>
    </message>
    <message>
        <source>Current Value: %1</source>
        <translation>مقدار فعلی: %1</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>All %1 controller places are in use. Delete a controller to add another.</source>
        <translation>هر %1 جای کنترلر پر است. برای افزودن کنترلر دیگر، یکی را حذف کنید.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this controller?</source>
        <translation>آیا از حذف این کنترلر مطمئن هستید؟</translation>
    </message>
</context>
<context>
    <name>AccountDangerZone</name>
    <message>
        <source>Danger zone</source>
        <translation>منطقهٔ خطر</translation>
    </message>
    <message>
        <source>Account deletion options</source>
        <translation>گزینه‌های حذف حساب</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>حذف حساب</translation>
    </message>
</context>
<context>
    <name>AccountDeletion</name>
    <message>
        <source>Your account has been successfully deleted</source>
        <translation>حساب شما با موفقیت حذف شد</translation>
    </message>
</context>
<context>
    <name>AccountSettingsV</name>
    <message>
        <source>Account management</source>
        <translation>مدیریت حساب</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>حذف حساب ناموفق بود. لطفاً دوباره تلاش کنید.</translation>
    </message>
</context>
<context>
    <name>AccountSetupStatusLine</name>
    <message>
        <source>Checking account access…</source>
        <translation>در حال بررسی دسترسی حساب…</translation>
    </message>
    <message>
        <source>Upgrading cloud access…</source>
        <translation>در حال ارتقای دسترسی ابری…</translation>
    </message>
    <message>
        <source>Couldn’t verify account access. Retrying…</source>
        <translation>دسترسی حساب تأیید نشد. تلاش دوباره…</translation>
    </message>
    <message>
        <source>Added to your account</source>
        <translation>به حساب شما اضافه شده است</translation>
    </message>
    <message>
        <source>Shared with you</source>
        <translation>با شما به اشتراک گذاشته شده است</translation>
    </message>
    <message>
        <source>Not added to your account</source>
        <translation>به حساب شما اضافه نشده است</translation>
    </message>
    <message>
        <source>This device belongs to another account. Ask its owner to share access.</source>
        <translation>این دستگاه متعلق به حساب دیگری است. از مالک آن بخواهید دسترسی را با شما به اشتراک بگذارد.</translation>
    </message>
    <message>
        <source>The device owner needs to complete the cloud upgrade.</source>
        <translation>مالک دستگاه باید ارتقای ابری را کامل کند.</translation>
    </message>
    <message>
        <source>This device needs help from support.</source>
        <translation>این دستگاه به کمک پشتیبانی نیاز دارد.</translation>
    </message>
    <message>
        <source>Connect to the device locally to verify account access.</source>
        <translation>برای تأیید دسترسی حساب، به صورت محلی به دستگاه وصل شوید.</translation>
    </message>
    <message>
        <source>Unlock the device to verify account access.</source>
        <translation>برای تأیید دسترسی حساب، قفل دستگاه را باز کنید.</translation>
    </message>
    <message>
        <source>Couldn’t verify account access. Check your internet connection.</source>
        <translation>دسترسی حساب تأیید نشد. اتصال اینترنت خود را بررسی کنید.</translation>
    </message>
    <message>
        <source>Account setup pending</source>
        <translation>راه‌اندازی حساب در انتظار است</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>افزودن به حساب من</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>باز کردن قفل</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>AcsTexts</name>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 ثانیه</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 ثانیه</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 دقیقه</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 دقیقه</translation>
    </message>
    <message>
        <source>New controller</source>
        <translation>کنترلر جدید</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>حسگر %1</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
</context>
<context>
    <name>AlertRuleCard</name>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>در دسترس نیست</translation>
    </message>
    <message>
        <source>Manage locally</source>
        <translation>مدیریت محلی</translation>
    </message>
    <message>
        <source>Owner only</source>
        <translation>فقط مالک</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>ابر</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>سیم‌کارت</translation>
    </message>
</context>
<context>
    <name>AlertRuleEditorSheet</name>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card.</source>
        <translation>شماره‌های این فهرست می‌توانند دستگاه را با پیامک کنترل کنند و هشدارهایی را که دستگاه از سیم‌کارت خود می‌فرستد دریافت کنند.</translation>
    </message>
    <message>
        <source>Call duration (seconds)</source>
        <translation>مدت تماس (ثانیه)</translation>
    </message>
    <message>
        <source>0 = keep connected</source>
        <translation>۰ = متصل بماند</translation>
    </message>
    <message>
        <source>Select at least one SIM user for direct channels.</source>
        <translation>برای کانال‌های مستقیم دست‌کم یک کاربر سیم‌کارت انتخاب کنید.</translation>
    </message>
    <message>
        <source>Call duration must be between 0 and 65535 seconds.</source>
        <translation>مدت تماس باید بین ۰ تا ۶۵۵۳۵ ثانیه باشد.</translation>
    </message>
</context>
<context>
    <name>AppDialog</name>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
</context>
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
    <name>AppLockSettingsSection</name>
    <message>
        <source>App lock</source>
        <translation>قفل برنامه</translation>
    </message>
    <message>
        <source>App lock is available on Android and iOS devices.</source>
        <translation>قفل برنامه روی دستگاه‌های اندروید و iOS در دسترس است.</translation>
    </message>
</context>
<context>
    <name>AppNoticeCard</name>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
</context>
<context>
    <name>AppUpdateSurfaces</name>
    <message>
        <source>A newer IVRA is available</source>
        <translation>نسخهٔ تازه‌تری از IVRA آماده است</translation>
    </message>
    <message>
        <source>Update for the latest reliability and security improvements.</source>
        <translation>برای تازه‌ترین بهبودهای پایداری و امنیت به‌روزرسانی کنید.</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>به‌روزرسانی کنید</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>بعداً یادآوری کن</translation>
    </message>
    <message>
        <source>This update becomes required after %1.</source>
        <translation>این به‌روزرسانی پس از %1 الزامی می‌شود.</translation>
    </message>
    <message>
        <source>Important update available</source>
        <translation>به‌روزرسانی مهم آماده است</translation>
    </message>
    <message>
        <source>Please update IVRA soon. You can continue for now.</source>
        <translation>لطفاً IVRA را به‌زودی به‌روزرسانی کنید. فعلاً می‌توانید ادامه دهید.</translation>
    </message>
    <message>
        <source>Continue for now</source>
        <translation>فعلاً ادامه بده</translation>
    </message>
    <message>
        <source>IVRA must be updated</source>
        <translation>IVRA باید به‌روزرسانی شود</translation>
    </message>
    <message>
        <source>This version can no longer be used safely. Install the latest release to continue.</source>
        <translation>این نسخه دیگر با اطمینان قابل استفاده نیست. برای ادامه، تازه‌ترین نسخه را نصب کنید.</translation>
    </message>
    <message>
        <source>Installed %1 · Latest %2</source>
        <translation>نصب‌شده %1 · تازه‌ترین %2</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
</context>
<context>
    <name>AutoCont_t</name>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>سطح آب</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>دما</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>رطوبت</translation>
    </message>
</context>
<context>
    <name>AutomaticControlM</name>
    <message>
        <source>ON</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>بدون تغییر</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>BackendService</name>
    <message>
        <source>SMS sign-in is not set up on this installation. Please contact support.</source>
        <translation>ورود با پیامک در این نصب تنظیم نشده است. لطفاً با پشتیبانی تماس بگیرید.</translation>
    </message>
</context>
<context>
    <name>CloudHttpInterceptor</name>
    <message>
        <source>Cloud services are not available in demo or offline mode.</source>
        <translation>خدمات ابری در حالت نمایشی یا آفلاین در دسترس نیستند.</translation>
    </message>
</context>
<context>
    <name>CloudSettingsV</name>
    <message>
        <source>Internet connection</source>
        <translation>اتصال اینترنت</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>اینترنت</translation>
    </message>
    <message>
        <source>Danger zone</source>
        <translation>منطقه خطر</translation>
    </message>
    <message>
        <source>Delete remote access</source>
        <translation>حذف دسترسی از راه دور</translation>
    </message>
    <message>
        <source>Internet connection is enabled</source>
        <translation>اتصال اینترنت فعال است</translation>
    </message>
    <message>
        <source>Device will be restricted to your local network and cannot be accessed via internet</source>
        <translation>دستگاه به شبکه محلی شما محدود می‌شود و از طریق اینترنت در دسترس نخواهد بود</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Add device to your account?</source>
        <translation>دستگاه به حساب شما اضافه شود؟</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>افزودن به حساب من</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>اکنون نه</translation>
    </message>
    <message>
        <source>This device has not been added to an account yet. Would you like to add it to your account for remote control and cloud features?</source>
        <translation>این دستگاه هنوز به هیچ حسابی اضافه نشده است. آیا می‌خواهید آن را برای کنترل از راه دور و امکانات ابری به حساب خود اضافه کنید؟</translation>
    </message>
</context>
<context>
    <name>CodeListReply</name>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>اتصال محلی لازم است</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
</context>
<context>
    <name>CodePickDialog</name>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
</context>
<context>
    <name>CommunicationService</name>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
    <message>
        <source>Request timed out.</source>
        <translation>زمان درخواست به پایان رسید.</translation>
    </message>
    <message>
        <source>Device not available in this account</source>
        <translation>دستگاه در این حساب در دسترس نیست</translation>
    </message>
    <message>
        <source>Remote access refreshed</source>
        <translation>دسترسی از راه دور تازه‌سازی شد</translation>
    </message>
    <message>
        <source>Couldn&apos;t verify device access</source>
        <translation>بررسی دسترسی به دستگاه ممکن نشد</translation>
    </message>
    <message>
        <source>You are signed in with %1. This account does not have remote access to this device. Connect to the device locally to continue using it. Contact support if you need help linking the device to your account.</source>
        <translation>شما با %1 وارد شده‌اید. این حساب به این دستگاه دسترسی از راه دور ندارد. برای ادامهٔ استفاده، به‌صورت محلی به دستگاه وصل شوید. اگر برای پیوند دادن دستگاه به حساب خود کمک لازم دارید، با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>This account does not have remote access to this device. Connect to the device locally to continue using it. Contact support if you need help linking the device to your account.</source>
        <translation>این حساب به این دستگاه دسترسی از راه دور ندارد. برای ادامهٔ استفاده، به‌صورت محلی به دستگاه وصل شوید. اگر برای پیوند دادن دستگاه به حساب خود کمک لازم دارید، با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>Your account has access to this device, but the connection needed to be refreshed. Please try the command again.</source>
        <translation>حساب شما به این دستگاه دسترسی دارد، اما اتصال باید تازه‌سازی می‌شد. لطفاً فرمان را دوباره امتحان کنید.</translation>
    </message>
    <message>
        <source>We couldn&apos;t check this device&apos;s account access. Check your internet connection and try again.</source>
        <translation>بررسی دسترسی حساب به این دستگاه ممکن نشد. اتصال اینترنت خود را بررسی کنید و دوباره تلاش کنید.</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>No</source>
        <translation>خیر</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>بله</translation>
    </message>
</context>
<context>
    <name>CountryPicker</name>
    <message>
        <source>Select your country</source>
        <translation>کشور خود را انتخاب کنید</translation>
    </message>
</context>
<context>
    <name>DeleteAccountDialog</name>
    <message>
        <source>Account deletion now needs confirmation. Please update the app and try again.</source>
        <translation>حذف حساب اکنون به تأیید نیاز دارد. لطفاً برنامه را به‌روز کنید و دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>رمز عبور نادرست است.</translation>
    </message>
    <message>
        <source>Too many password attempts. Please try again in 15 minutes.</source>
        <translation>تلاش‌های رمز عبور بیش از حد بود. لطفاً ۱۵ دقیقهٔ دیگر دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Incorrect or expired code. Request a new code if needed.</source>
        <translation>کد نادرست یا منقضی است. در صورت نیاز کد تازه بخواهید.</translation>
    </message>
    <message>
        <source>Too many attempts. Request a new code.</source>
        <translation>تلاش‌ها بیش از حد بود. کد تازه بخواهید.</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>حذف حساب ناموفق بود. لطفاً دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>A code was sent recently. Please wait a few minutes before requesting another.</source>
        <translation>به‌تازگی کدی فرستاده شده است. لطفاً پیش از درخواست کد دیگر چند دقیقه صبر کنید.</translation>
    </message>
    <message>
        <source>Could not send the code. Please try again.</source>
        <translation>ارسال کد ممکن نشد. لطفاً دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Deleting your account will immediately:

• Remove remote access to every device linked to this account
• Delete all stored telemetry; it cannot be restored

If you sign in again within 30 days, your account will be recovered, but device access will not. You must be physically near each device and add it again. After 30 days, the account is permanently deleted.</source>
        <translation>حذف حساب شما بی‌درنگ:

• دسترسی از راه دور به همهٔ دستگاه‌های پیوندشده با این حساب را برمی‌دارد
• همهٔ داده‌های ذخیره‌شدهٔ دستگاه‌ها را پاک می‌کند؛ بازگرداندن آن‌ها ممکن نیست

اگر ظرف ۳۰ روز دوباره وارد شوید، حساب شما بازیابی می‌شود، اما دسترسی به دستگاه‌ها نه. باید نزدیک هر دستگاه باشید و آن را دوباره اضافه کنید. پس از ۳۰ روز، حساب برای همیشه حذف می‌شود.</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>حذف حساب</translation>
    </message>
    <message>
        <source>To confirm deletion, we will text a code to your account&apos;s phone number:</source>
        <translation>برای تأیید حذف، کدی به شمارهٔ تلفن حساب شما پیامک می‌کنیم:</translation>
    </message>
    <message>
        <source>To confirm deletion, enter your account password:</source>
        <translation>برای تأیید حذف، رمز عبور حساب خود را وارد کنید:</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>ارسال کد</translation>
    </message>
    <message>
        <source>Code sent. It is valid for 2 minutes.</source>
        <translation>کد فرستاده شد. تا ۲ دقیقه معتبر است.</translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation>کد ۶ رقمی</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>رمز عبور</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Send a new code</source>
        <translation>ارسال کد تازه</translation>
    </message>
</context>
<context>
    <name>DemoModeService</name>
    <message>
        <source>Demo Mode - Changes cannot be saved</source>
        <translation>حالت نمایشی - تغییرات ذخیره نمی‌شوند</translation>
    </message>
    <message>
        <source>Offline Mode - Remote features disabled</source>
        <translation>حالت آفلاین - امکانات راه دور غیرفعال است</translation>
    </message>
</context>
<context>
    <name>DeviceCard</name>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Timed Command</source>
        <translation>فرمان زمان‌دار</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>تنظیمات خروجی</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>پیاده‌سازی نشده</translation>
    </message>
</context>
<context>
    <name>DeviceInvitesCard</name>
    <message>
        <source>Device invites waiting: %1</source>
        <translation>دعوت‌های دستگاه در انتظار: %1</translation>
    </message>
    <message>
        <source>Accept or decline</source>
        <translation>بپذیرید یا رد کنید</translation>
    </message>
</context>
<context>
    <name>DeviceInvitesV</name>
    <message>
        <source>Device invites</source>
        <translation>دعوت‌های دستگاه</translation>
    </message>
    <message>
        <source>No invites waiting.</source>
        <translation>دعوتی در انتظار نیست.</translation>
    </message>
    <message>
        <source>Become the owner of %1? Its balance comes with it, and the current owner loses access.</source>
        <translation>مالک %1 شوید؟ موجودی آن هم به شما منتقل می‌شود و مالک فعلی دسترسی خود را از دست می‌دهد.</translation>
    </message>
    <message>
        <source>Decline the invite to %1?</source>
        <translation>دعوت به %1 رد شود؟</translation>
    </message>
    <message>
        <source>Device added. It appears in your device list in a moment.</source>
        <translation>دستگاه اضافه شد. به‌زودی در فهرست دستگاه‌های شما نمایش داده می‌شود.</translation>
    </message>
    <message>
        <source>The invite could not be accepted.</source>
        <translation>پذیرفتن دعوت ممکن نشد.</translation>
    </message>
    <message>
        <source>This invite has expired or was withdrawn.</source>
        <translation>این دعوت منقضی شده یا پس گرفته شده است.</translation>
    </message>
</context>
<context>
    <name>DeviceLinkStatus</name>
    <message>
        <source>Connectivity</source>
        <translation>وضعیت اتصال</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلی</translation>
    </message>
</context>
<context>
    <name>DeviceSettingsV</name>
    <message>
        <source>Module settings</source>
        <translation>تنظیمات ماژول</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Error fetching data</source>
        <translation>خطا در دریافت اطلاعات</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>Use a shorter name (32 UTF-8 bytes maximum).</source>
        <translation>نام کوتاه‌تری وارد کنید (حداکثر ۳۲ بایت UTF-8).</translation>
    </message>
    <message>
        <source>With this device name, this firmware would stop reporting «%1». Use a shorter device name, or shorten «%1» first.</source>
        <translation>با این نام دستگاه، این فریمور دیگر «%1» را گزارش نمی‌کند. نام کوتاه‌تری برای دستگاه انتخاب کنید یا ابتدا «%1» را کوتاه کنید.</translation>
    </message>
    <message>
        <source>Enter 0 or more</source>
        <translation>عدد ۰ یا بیشتر وارد کنید</translation>
    </message>
    <message>
        <source>Threshold minus hysteresis must be above 0 cm, or the output never turns off.</source>
        <translation>آستانه منهای هیسترزیس باید بیشتر از ۰ سانتی‌متر باشد، وگرنه خروجی هرگز خاموش نمی‌شود.</translation>
    </message>
    <message>
        <source>Fills the tank: on while the water is more than %1 cm from the sensor, off once it is closer than %2 cm.</source>
        <translation>پر کردن مخزن: تا وقتی فاصله آب از سنسور بیشتر از %1 سانتی‌متر است روشن، و وقتی کمتر از %2 سانتی‌متر شد خاموش.</translation>
    </message>
    <message>
        <source>Module name</source>
        <translation>نام ماژول</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختیاری</translation>
    </message>
    <message>
        <source>Used to identify this module in the app.</source>
        <translation>برای شناسایی این ماژول در برنامه استفاده می‌شود.</translation>
    </message>
    <message>
        <source>Not specified</source>
        <translation>مشخص نشده</translation>
    </message>
    <message>
        <source>Other (%1)</source>
        <translation>دیگر (%1)</translation>
    </message>
    <message>
        <source>Cubic</source>
        <translation>مکعبی</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>استوانه عمودی</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>استوانه افقی</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>نوع مخزن</translation>
    </message>
    <message>
        <source>Please select reservoir type</source>
        <translation>لطفاً نوع مخزن را انتخاب کنید</translation>
    </message>
    <message>
        <source>Enter a whole number</source>
        <translation>یک عدد صحیح وارد کنید</translation>
    </message>
    <message>
        <source>Distance when full (cm)</source>
        <translation>فاصله در حالت پر (سانتی‌متر)</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>فاصله در حالت پر باید کمتر از فاصله در حالت خالی باشد.</translation>
    </message>
    <message>
        <source>Distance when empty (cm)</source>
        <translation>فاصله در حالت خالی (سانتی‌متر)</translation>
    </message>
    <message>
        <source>Measure both from the sensor to the water surface.</source>
        <translation>هر دو را از سنسور تا سطح آب اندازه بگیرید.</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>حجم مخزن (لیتر)</translation>
    </message>
    <message>
        <source>Tank</source>
        <translation>مخزن</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>کنترل خودکار</translation>
    </message>
    <message>
        <source>Control by</source>
        <translation>کنترل بر اساس</translation>
    </message>
    <message>
        <source>Threshold (%1)</source>
        <translation>آستانه (%1)</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>یک عدد وارد کنید</translation>
    </message>
    <message>
        <source>Hysteresis (%1)</source>
        <translation>هیسترزیس (%1)</translation>
    </message>
    <message>
        <source>On delay (seconds)</source>
        <translation>تأخیر روشن شدن (ثانیه)</translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation>ذخیره تنظیمات انجام نشد</translation>
    </message>
    <message>
        <source>On above %1, off below %2.</source>
        <translation>روشن بالای %1، خاموش زیر %2.</translation>
    </message>
</context>
<context>
    <name>DeviceTime</name>
    <message>
        <source>Set device time using phone time?</source>
        <translation>زمان دستگاه با زمان این رایانه تنظیم شود؟</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>زمان دستگاه تنظیم شد</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>تنظیم زمان انجام نشد</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceShell</name>
    <message>
        <source>Last seen just now</source>
        <translation>آخرین بازدید همین حالا</translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n min ago</source>
        <translation>
            <numerusform>آخرین بازدید %Ln دقیقه پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n h ago</source>
        <translation>
            <numerusform>آخرین بازدید %Ln ساعت پیش</numerusform>
        </translation>
    </message>
    <message>
        <source>Last seen 1 day ago</source>
        <translation>آخرین بازدید ۱ روز پیش</translation>
    </message>
    <message numerus="yes">
        <source>Last seen %n days ago</source>
        <translation>
            <numerusform>آخرین بازدید %Ln روز پیش</numerusform>
        </translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>منو</translation>
    </message>
    <message>
        <source>IVRA</source>
        <translation>ایورا</translation>
    </message>
    <message>
        <source>All off</source>
        <translation>همه خاموش</translation>
    </message>
    <message numerus="yes">
        <source>%n on</source>
        <translation>
            <numerusform>%Ln روشن</numerusform>
        </translation>
    </message>
    <message>
        <source>1 new device found</source>
        <translation>۱ دستگاه جدید پیدا شد</translation>
    </message>
    <message numerus="yes">
        <source>%n new devices found</source>
        <translation>
            <numerusform>%Ln دستگاه جدید پیدا شد</numerusform>
        </translation>
    </message>
    <message>
        <source>Review</source>
        <translation>بررسی</translation>
    </message>
    <message>
        <source>No modules in this location</source>
        <translation>در این مکان ماژولی نیست</translation>
    </message>
    <message>
        <source>Change location</source>
        <translation>تغییر مکان</translation>
    </message>
    <message>
        <source>Manage devices</source>
        <translation>مدیریت دستگاه‌ها</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceSwitchTile</name>
    <message>
        <source>Classic home</source>
        <translation>خانه کلاسیک</translation>
    </message>
    <message>
        <source>Show the list of all devices instead of opening on a device.</source>
        <translation>به جای باز شدن روی یک دستگاه، فهرست همه دستگاه‌ها را نشان بده.</translation>
    </message>
</context>
<context>
    <name>DeviceWorkspaceV</name>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>هنوز هیچ</translation>
    </message>
    <message>
        <source>1 schedule</source>
        <translation>۱ زمان‌بندی</translation>
    </message>
    <message numerus="yes">
        <source>%n schedules</source>
        <translation>
            <numerusform>%Ln زمان‌بندی</numerusform>
        </translation>
    </message>
    <message>
        <source>1 rule</source>
        <translation>۱ قانون</translation>
    </message>
    <message numerus="yes">
        <source>%n rules</source>
        <translation>
            <numerusform>%Ln قانون</numerusform>
        </translation>
    </message>
    <message>
        <source>1 scene</source>
        <translation>۱ سناریو</translation>
    </message>
    <message numerus="yes">
        <source>%n scenes</source>
        <translation>
            <numerusform>%Ln سناریو</numerusform>
        </translation>
    </message>
    <message>
        <source>1 controller</source>
        <translation>۱ کنترلر</translation>
    </message>
    <message numerus="yes">
        <source>%n controllers</source>
        <translation>
            <numerusform>%Ln کنترلر</numerusform>
        </translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>زمان‌بندی‌ها</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>اگر-آنگاه</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>کنترلرهای پیشرفته</translation>
    </message>
    <message>
        <source>History</source>
        <translation>تاریخچه</translation>
    </message>
    <message>
        <source>Device events</source>
        <translation>رویدادهای دستگاه</translation>
    </message>
</context>
<context>
    <name>DevicesV</name>
    <message>
        <source>now</source>
        <translation>اکنون</translation>
    </message>
    <message>
        <source>%1m</source>
        <translation>%1 دقیقه</translation>
    </message>
    <message>
        <source>%1h</source>
        <translation>%1 ساعت</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1 روز</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>پنهان</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>آفلاین</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>ناموفق: </translation>
    </message>
    <message>
        <source>Add by IP</source>
        <translation>افزودن با IP</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>موفق</translation>
    </message>
    <message>
        <source>Change IP</source>
        <translation>تغییر IP</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>حذف شود؟</translation>
    </message>
    <message>
        <source>This feature is temporarily unavailable</source>
        <translation>این قابلیت موقتاً در دسترس نیست</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as 192.168.1.50</source>
        <translation>یک نشانی IPv4 مانند 192.168.1.50 وارد کنید</translation>
    </message>
    <message>
        <source>Auto-scan ON</source>
        <translation>جستجوی خودکار روشن</translation>
    </message>
    <message>
        <source>Auto-scan OFF</source>
        <translation>جستجوی خودکار خاموش</translation>
    </message>
    <message>
        <source>Recently started</source>
        <translation>اخیراً روشن‌شده</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>نشانی IP</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>دستگاه‌ها</translation>
    </message>
    <message>
        <source>Scan now</source>
        <translation>اکنون جستجو کن</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>جستجو</translation>
    </message>
    <message>
        <source>My IP: </source>
        <translation>IP من: </translation>
    </message>
    <message>
        <source>Auto-scan disabled. Add devices manually by IP.</source>
        <translation>جستجوی خودکار غیرفعال است. دستگاه‌ها را دستی با IP اضافه کنید.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>My devices</source>
        <translation>دستگاه‌های من</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>شبکه</translation>
    </message>
    <message>
        <source>Sort devices</source>
        <translation>مرتب‌سازی دستگاه‌ها</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>تلفن و دستگاه به یک شبکه Wi-Fi متصل هستند.</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>دستگاهی پیدا نشد.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>پاک کردن</translation>
    </message>
    <message>
        <source>No hidden devices.</source>
        <translation>دستگاه پنهانی وجود ندارد.</translation>
    </message>
    <message>
        <source>No new devices found yet.</source>
        <translation>هنوز دستگاه جدیدی پیدا نشده است.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>جستجو</translation>
    </message>
</context>
<context>
    <name>DrawerV</name>
    <message>
        <source>IVRA</source>
        <translation>ایورا</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>دستگاه‌ها</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>حریم خصوصی</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>حساب کاربری</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>خروج از حساب</translation>
    </message>
    <message>
        <source>User</source>
        <translation>کاربر</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>پوسته</translation>
    </message>
    <message>
        <source>System</source>
        <translation>سیستم</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>تیره</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>نسخه برنامه</translation>
    </message>
    <message>
        <source>Sign out from this account?</source>
        <translation>از این حساب خارج می‌شوید؟</translation>
    </message>
    <message>
        <source>Signed out, but the device data of the account could not be removed from this computer.</source>
        <translation>از حساب خارج شدید، اما داده‌های دستگاه‌های این حساب از این رایانه پاک نشد.</translation>
    </message>
</context>
<context>
    <name>DurationSheet</name>
    <message>
        <source>Duration</source>
        <translation>مدت زمان</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>صفر</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>EditCardDialog</name>
    <message>
        <source>Custom Name</source>
        <translation>نام دلخواه</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>نام را وارد کنید</translation>
    </message>
    <message>
        <source>Select Icon</source>
        <translation>انتخاب آیکون</translation>
    </message>
    <message>
        <source>Edit Card</source>
        <translation>ویرایش کارت</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>EventTexts</name>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلی</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>اتصال از راه دور</translation>
    </message>
    <message>
        <source>Android app</source>
        <translation>برنامه اندروید</translation>
    </message>
    <message>
        <source>iOS app</source>
        <translation>برنامه iOS</translation>
    </message>
    <message>
        <source>Windows app</source>
        <translation>برنامه ویندوز</translation>
    </message>
    <message>
        <source>Web app</source>
        <translation>برنامه وب</translation>
    </message>
    <message>
        <source>App</source>
        <translation>برنامه</translation>
    </message>
    <message>
        <source>Local web interface</source>
        <translation>رابط وب محلی</translation>
    </message>
    <message>
        <source>RF remote</source>
        <translation>ریموت RF</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>برنامه زمانی</translation>
    </message>
    <message>
        <source>Physical input</source>
        <translation>ورودی فیزیکی</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>کنترل خودکار</translation>
    </message>
    <message>
        <source>System</source>
        <translation>سیستم</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Input %1 became %2</source>
        <translation>ورودی %1 %2 شد</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Device booted</source>
        <translation>دستگاه راه‌اندازی شد</translation>
    </message>
    <message>
        <source>Device rebooted</source>
        <translation>دستگاه دوباره راه‌اندازی شد</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>دستگاه آنلاین شد</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>دستگاه آفلاین شد</translation>
    </message>
    <message>
        <source>Schedule %1 executed</source>
        <translation>برنامه زمانی %1 اجرا شد</translation>
    </message>
    <message>
        <source>Schedule %1 resumed after power loss</source>
        <translation>برنامه زمانی %1 پس از قطع برق ادامه یافت</translation>
    </message>
    <message>
        <source>If-Then rule ran</source>
        <translation>قانون اگر-آنگاه اجرا شد</translation>
    </message>
    <message>
        <source>Cloud SMS could not be sent</source>
        <translation>پیامک ابری ارسال نشد</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>Alarm armed</source>
        <translation>دزدگیر مسلح شد</translation>
    </message>
    <message>
        <source>Alarm disarmed</source>
        <translation>دزدگیر غیرمسلح شد</translation>
    </message>
    <message>
        <source>Zone %1 triggered</source>
        <translation>ناحیه %1 تحریک شد</translation>
    </message>
    <message>
        <source>Siren on</source>
        <translation>آژیر روشن شد</translation>
    </message>
    <message>
        <source>Siren off</source>
        <translation>آژیر خاموش شد</translation>
    </message>
</context>
<context>
    <name>EventsFilterSheet</name>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>فیلتر</translation>
    </message>
    <message>
        <source>User</source>
        <translation>کاربر</translation>
    </message>
    <message>
        <source>Entity</source>
        <translation>موجودیت</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>عملیات</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>پاک کردن</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>EventsV</name>
    <message>
        <source>Events</source>
        <translation>رویدادها</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>برنامه</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>فعالیت</translation>
    </message>
    <message>
        <source>System</source>
        <translation>سیستم</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>فیلتر</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>Couldn&apos;t load older events</source>
        <translation>رویدادهای قدیمی‌تر بارگذاری نشد</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Load older events</source>
        <translation>بارگذاری رویدادهای قدیمی‌تر</translation>
    </message>
    <message>
        <source>Start of history</source>
        <translation>آغاز تاریخچه</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>داده‌ای نیست</translation>
    </message>
</context>
<context>
    <name>FlowSensorSettingsV</name>
    <message>
        <source>Flow</source>
        <translation>جریان</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>حجم</translation>
    </message>
    <message>
        <source>Meter reading</source>
        <translation>کارکرد کنتور</translation>
    </message>
    <message>
        <source>Volume counts litres since you last cleared it. The meter reading keeps counting.</source>
        <translation>حجم، لیترهای شمرده‌شده از آخرین پاک‌کردن است. کارکرد کنتور همچنان می‌شمارد.</translation>
    </message>
    <message>
        <source>Clear volume</source>
        <translation>پاک‌کردن حجم</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>کالیبراسیون</translation>
    </message>
    <message>
        <source>Correction (%)</source>
        <translation>تصحیح (٪)</translation>
    </message>
    <message>
        <source>Reads 5% low: enter 5. Reads 5% high: enter -5. Applies to water counted from now on.</source>
        <translation>۵٪ کمتر نشان می‌دهد: ۵ وارد کنید. ۵٪ بیشتر نشان می‌دهد: ‪-5‬ وارد کنید. برای آبی که از این پس شمرده می‌شود اعمال می‌شود.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Bucket test</source>
        <translation>آزمون سطل</translation>
    </message>
    <message>
        <source>Tap Start, fill a container of known size through the meter, then enter how many litres it holds.</source>
        <translation>«شروع» را بزنید، ظرفی با حجم معلوم را از راه کنتور پر کنید و سپس وارد کنید چند لیتر گنجایش دارد.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>شروع</translation>
    </message>
    <message>
        <source>Litres in the container</source>
        <translation>لیتر در ظرف</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Use result</source>
        <translation>به‌کاربردن نتیجه</translation>
    </message>
    <message>
        <source>Flow meter</source>
        <translation>کنتور آب</translation>
    </message>
    <message>
        <source>Counted: %1 L</source>
        <translation>شمرده‌شده: ‎%1 L</translation>
    </message>
    <message>
        <source>Enter a correction between -50 and 50%</source>
        <translation>تصحیحی بین ‪-50‬ و 50٪ وارد کنید</translation>
    </message>
    <message>
        <source>Calibration saved</source>
        <translation>کالیبراسیون ذخیره شد</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
    <message>
        <source>Clear the volume? The meter reading keeps counting.</source>
        <translation>حجم پاک شود؟ کارکرد کنتور همچنان می‌شمارد.</translation>
    </message>
    <message>
        <source>Volume cleared</source>
        <translation>حجم پاک شد</translation>
    </message>
    <message>
        <source>Run some water first, and enter the litres the container holds (result within ±50%)</source>
        <translation>ابتدا کمی آب عبور دهید و لیترهای گنجایش ظرف را وارد کنید (نتیجه در بازهٔ ±۵۰٪)</translation>
    </message>
</context>
<context>
    <name>GroupEditV</name>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>سنسور %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>ورودی</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>سنسور</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>انتخاب مورد</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>انتخاب خروجی</translation>
    </message>
    <message>
        <source>Select input</source>
        <translation>انتخاب ورودی</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>انتخاب سنسور</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>نام گروه</translation>
    </message>
    <message>
        <source>Group name cannot be empty</source>
        <translation>نام گروه نمی‌تواند خالی باشد</translation>
    </message>
</context>
<context>
    <name>GroupsScenes</name>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
</context>
<context>
    <name>GroupsV</name>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>گروه‌ها</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>This module already has 100 groups; delete one to add another.</source>
        <translation>این ماژول ۱۰۰ گروه دارد؛ برای افزودن گروه جدید یکی را حذف کنید.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete group %1?</source>
        <translation>آیا مطمئن هستید که می‌خواهید گروه %1 را حذف کنید؟</translation>
    </message>
</context>
<context>
    <name>GuideWalkthrough</name>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation>مرحله %1 از %2</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>بعدی</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>رد شدن</translation>
    </message>
</context>
<context>
    <name>Handlers</name>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
    <message>
        <source>Output is locked by the security system</source>
        <translation>خروجی توسط سیستم امنیتی قفل شده است</translation>
    </message>
    <message>
        <source>Unable to send data to module</source>
        <translation>ارسال داده به ماژول ممکن نیست</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>حذف شد</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>اجرا شد</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>پیاده‌سازی نشده</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the automations saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>اتوماسیون‌های ذخیره‌شده روی این دستگاه خوانده نشد. یک اتوماسیون جدید ممکن است جای یکی از آن‌ها را بگیرد، پس افزودن تا خوانده شدن آن‌ها منتظر می‌ماند.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>بله</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>اتصال محلی لازم است</translation>
    </message>
    <message>
        <source>The device&apos;s settings have not been loaded yet. Try again in a moment.</source>
        <translation>تنظیمات دستگاه هنوز بارگیری نشده است. لحظه‌ای دیگر دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>This will remove your remote access to %1 from IVRA servers and delete this device&apos;s local cache from this app. Restoring access may require being physically near the device and adding it again. Continue?</source>
        <translation>با این کار دسترسی راه دور شما به %1 از سرورهای IVRA حذف می‌شود و حافظهٔ محلی این دستگاه در این برنامه پاک می‌شود. برای بازگرداندن دسترسی ممکن است لازم باشد نزدیک دستگاه باشید و دوباره آن را اضافه کنید. ادامه می‌دهید؟</translation>
    </message>
    <message>
        <source>To keep this device recoverable, finish its account setup in Internet settings before removing it. Contact support if setup cannot finish.</source>
        <translation>برای اینکه این دستگاه قابل بازیابی بماند، پیش از حذف، راه‌اندازی حساب آن را در تنظیمات اینترنت کامل کنید. اگر راه‌اندازی کامل نمی‌شود، با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>Removal was not confirmed. Your saved device has been kept. Check your connection and try again.</source>
        <translation>حذف تأیید نشد. دستگاه ذخیره‌شدهٔ شما نگه داشته شد. اتصال خود را بررسی کنید و دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>حذف شود؟</translation>
    </message>
    <message>
        <source>Saved, restarting...</source>
        <translation>ذخیره شد، در حال راه‌اندازی مجدد...</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>برای تغییر این تنظیم، به Wi‑Fi محلی دستگاه وصل شوید</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the scenes saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>سناریوهای ذخیره‌شده روی این دستگاه خوانده نشد. یک سناریوی جدید ممکن است جای یکی از آن‌ها را بگیرد، پس افزودن تا خوانده شدن آن‌ها منتظر می‌ماند.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the groups saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>گروه‌های ذخیره‌شده روی این دستگاه خوانده نشد. یک گروه جدید ممکن است جای یکی از آن‌ها را بگیرد، پس افزودن تا خوانده شدن آن‌ها منتظر می‌ماند.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the controllers saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>کنترلرهای ذخیره‌شده روی این دستگاه خوانده نشد. یک کنترلر جدید ممکن است جای یکی از آن‌ها را بگیرد، پس افزودن تا خوانده شدن آن‌ها منتظر می‌ماند.</translation>
    </message>
</context>
<context>
    <name>HomeAppBarTitle</name>
    <message>
        <source>IVRA</source>
        <translation>ایورا</translation>
    </message>
</context>
<context>
    <name>HomeCloud</name>
    <message>
        <source>Connected to cloud</source>
        <translation>به ابر متصل است</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>در حال اتصال…</translation>
    </message>
    <message>
        <source>Reconnecting to cloud…</source>
        <translation>در حال اتصال دوباره به ابر…</translation>
    </message>
</context>
<context>
    <name>HomeDashboardV</name>
    <message>
        <source>Ready</source>
        <translation>آماده</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>پیدا نشد</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>خطای برد</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>زمان‌بندی %1</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>قفل</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>حسگر</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>سطح آب</translation>
    </message>
    <message>
        <source>Scene %1</source>
        <translation>سناریو %1</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>اجرا</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>%1 is unreachable</source>
        <translation>%1 در دسترس نیست</translation>
    </message>
    <message>
        <source>Local and remote connections are not available.</source>
        <translation>اتصال محلی و راه دور در دسترس نیست.</translation>
    </message>
    <message>
        <source>%1 siren is active</source>
        <translation>آژیر %1 فعال است</translation>
    </message>
    <message>
        <source>Alarm siren output is on.</source>
        <translation>خروجی آژیر هشدار روشن است.</translation>
    </message>
    <message>
        <source>%1 security %2</source>
        <translation>امنیت %1: %2</translation>
    </message>
    <message>
        <source>Check zones and siren state.</source>
        <translation>زون‌ها و وضعیت آژیر را بررسی کنید.</translation>
    </message>
    <message>
        <source>%1 needs attention</source>
        <translation>%1 نیاز به بررسی دارد</translation>
    </message>
    <message>
        <source>%1 water sensor</source>
        <translation>حسگر آب %1</translation>
    </message>
    <message>
        <source>The water sensor needs attention.</source>
        <translation>حسگر آب نیاز به بررسی دارد.</translation>
    </message>
    <message>
        <source>No favorites yet</source>
        <translation>هنوز موردی در علاقه‌مندی‌ها نیست</translation>
    </message>
    <message>
        <source>Add outputs, sensors, scenes, schedules, or security controls.</source>
        <translation>خروجی، حسگر، سناریو، زمان‌بندی یا کنترل امنیتی اضافه کنید.</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>علاقه‌مندی‌ها</translation>
    </message>
    <message>
        <source>Home control</source>
        <translation>کنترل خانه</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>اتاق‌ها</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>اتاق</translation>
    </message>
    <message>
        <source>Watering</source>
        <translation>آبیاری</translation>
    </message>
    <message>
        <source>Open classic module list</source>
        <translation>باز کردن فهرست کلاسیک ماژول‌ها</translation>
    </message>
    <message>
        <source>No modules are visible</source>
        <translation>هیچ ماژولی نمایان نیست</translation>
    </message>
    <message>
        <source>New or hidden modules can still appear above while pairing.</source>
        <translation>ماژول‌های جدید یا پنهان هنگام جفت‌سازی همچنان می‌توانند بالا نمایش داده شوند.</translation>
    </message>
    <message>
        <source>All modules</source>
        <translation>همه ماژول‌ها</translation>
    </message>
    <message>
        <source>Dashboard sections</source>
        <translation>بخش‌های داشبورد</translation>
    </message>
    <message>
        <source>Hide, show, or reorder dashboard sections.</source>
        <translation>بخش‌های داشبورد را پنهان، نمایان یا جابه‌جا کنید.</translation>
    </message>
    <message>
        <source>Add room</source>
        <translation>افزودن اتاق</translation>
    </message>
    <message>
        <source>Remove favorite</source>
        <translation>حذف از علاقه‌مندی‌ها</translation>
    </message>
    <message>
        <source>Add favorite</source>
        <translation>افزودن به علاقه‌مندی‌ها</translation>
    </message>
    <message>
        <source>Add to room</source>
        <translation>افزودن به اتاق</translation>
    </message>
    <message>
        <source>Remove from favorites</source>
        <translation>حذف از علاقه‌مندی‌ها</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>افزودن به علاقه‌مندی‌ها</translation>
    </message>
    <message>
        <source>Remove from this room</source>
        <translation>حذف از این اتاق</translation>
    </message>
    <message>
        <source>Open module</source>
        <translation>باز کردن ماژول</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>داشبورد</translation>
    </message>
    <message>
        <source>More</source>
        <translation>بیشتر</translation>
    </message>
    <message>
        <source>Add item</source>
        <translation>افزودن مورد</translation>
    </message>
    <message>
        <source>Manage sections</source>
        <translation>مدیریت بخش‌ها</translation>
    </message>
    <message>
        <source>Important alerts</source>
        <translation>هشدارهای مهم</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطا در ذخیره تغییرات</translation>
    </message>
    <message>
        <source>This removes &quot;%1&quot; from the dashboard. Devices and modules are not deleted.</source>
        <translation>«%1» از داشبورد حذف می‌شود. دستگاه‌ها و ماژول‌ها حذف نمی‌شوند.</translation>
    </message>
    <message>
        <source>Delete room?</source>
        <translation>اتاق حذف شود؟</translation>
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
        <translation>در حال بارگیری دستگاه‌ها</translation>
    </message>
</context>
<context>
    <name>HomeLocationManualOrderV</name>
    <message>
        <source>Manual order</source>
        <translation>ترتیب دستی</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>No modules in this location</source>
        <translation>در این مکان ماژولی نیست</translation>
    </message>
</context>
<context>
    <name>HomeLocations</name>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>بدون مکان</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطا در ذخیره تغییرات</translation>
    </message>
</context>
<context>
    <name>HomeLocationsV</name>
    <message>
        <source>Locations</source>
        <translation>مکان‌ها</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>افزودن مکان</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>هنوز مکانی ندارید</translation>
    </message>
    <message>
        <source>Group modules by home, workplace, customer, or any location. This is optional and works offline.</source>
        <translation>ماژول‌ها را بر اساس خانه، محل کار، مشتری یا هر مکان دیگری گروه‌بندی کنید. این کار اختیاری است و بدون اینترنت هم کار می‌کند.</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>ایجاد مکان</translation>
    </message>
    <message>
        <source>No modules</source>
        <translation>بدون ماژول</translation>
    </message>
    <message>
        <source>1 module</source>
        <translation>۱ ماژول</translation>
    </message>
    <message numerus="yes">
        <source>%n modules</source>
        <translation>
            <numerusform>%Ln ماژول</numerusform>
        </translation>
    </message>
    <message>
        <source>More</source>
        <translation>بیشتر</translation>
    </message>
    <message>
        <source>Assign modules</source>
        <translation>تعیین ماژول‌ها</translation>
    </message>
    <message>
        <source>Rename location</source>
        <translation>تغییر نام مکان</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Delete location?</source>
        <translation>مکان حذف شود؟</translation>
    </message>
    <message>
        <source>This removes &quot;%1&quot; from your locations. Modules are not deleted.</source>
        <translation>«%1» از مکان‌های شما حذف می‌شود. ماژول‌ها حذف نمی‌شوند.</translation>
    </message>
</context>
<context>
    <name>HomeView</name>
    <message>
        <source>Menu</source>
        <translation>منو</translation>
    </message>
</context>
<context>
    <name>HourMinuteDialog</name>
    <message>
        <source>Select time</source>
        <translation>انتخاب زمان</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>ساعت</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>دقیقه</translation>
    </message>
    <message>
        <source>End of day (24:00)</source>
        <translation>پایان روز (24:00)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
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
        <translation>موردی موجود نیست.</translation>
    </message>
    <message>
        <source>If-Then Details</source>
        <translation>جزئیات اگر-آنگاه</translation>
    </message>
    <message>
        <source>If-Then name cannot be empty</source>
        <translation>نام اگر-آنگاه نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>No conditions yet - add one to start.</source>
        <translation>هنوز شرطی نیست - برای شروع یکی اضافه کنید.</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>یا</translation>
    </message>
    <message>
        <source>Add another condition</source>
        <translation>افزودن شرط دیگر</translation>
    </message>
    <message>
        <source>No actions yet - add one to define what happens.</source>
        <translation>هنوز عملی نیست - یکی اضافه کنید تا مشخص شود چه اتفاقی بیفتد.</translation>
    </message>
    <message>
        <source>Add another action</source>
        <translation>افزودن عمل دیگر</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Change If-Then name</source>
        <translation>تغییر نام اگر-آنگاه</translation>
    </message>
    <message>
        <source>If</source>
        <translation>اگر</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>آنگاه</translation>
    </message>
    <message>
        <source>(any of these happen)</source>
        <translation>(هر کدام از این‌ها رخ دهد)</translation>
    </message>
    <message>
        <source>(all these actions done)</source>
        <translation>(همه این عمل‌ها انجام می‌شود)</translation>
    </message>
    <message>
        <source>and</source>
        <translation>و</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>تنظیمات پیشرفته</translation>
    </message>
    <message>
        <source>Repeat actions while If stays true</source>
        <translation>تکرار عمل‌ها تا وقتی اگر برقرار است</translation>
    </message>
    <message>
        <source>Runs Then actions again at this interval only while the If conditions remain true.</source>
        <translation>عمل‌های آنگاه را در این فاصله دوباره اجرا می‌کند، فقط تا وقتی شرط‌های اگر برقرار بمانند.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this condition?</source>
        <translation>آیا از حذف این شرط مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>انتخاب‌شده</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>فرمان به سیستم امنیتی</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>زمان‌بندی %1</translation>
    </message>
    <message>
        <source>Select Schedule</source>
        <translation>انتخاب زمان‌بندی</translation>
    </message>
    <message>
        <source>Scenario %1</source>
        <translation>سناریو %1</translation>
    </message>
    <message>
        <source>Select Scenario</source>
        <translation>انتخاب سناریو</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخیر</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this action?</source>
        <translation>آیا از حذف این عمل مطمئن هستید؟</translation>
    </message>
    <message>
        <source>This device&apos;s firmware has no room for this automation. Shorten names or messages, or delete an automation. A firmware update removes this limit.</source>
        <translation>سفت‌افزار این دستگاه جایی برای این اتوماسیون ندارد. نام‌ها یا پیام‌ها را کوتاه کنید یا یک اتوماسیون را حذف کنید. به‌روزرسانی سفت‌افزار این محدودیت را برمی‌دارد.</translation>
    </message>
</context>
<context>
    <name>IFTTHomeV</name>
    <message>
        <source> more</source>
        <translation> بیشتر</translation>
    </message>
    <message>
        <source>If-Then Rules</source>
        <translation>قوانین اگر-آنگاه</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جدید</translation>
    </message>
    <message>
        <source>No conditions</source>
        <translation>بدون شرط</translation>
    </message>
    <message>
        <source>No actions</source>
        <translation>بدون عمل</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the automations saved on this device. A new one could replace one of them, so adding waits until they are read.</source>
        <translation>اتوماسیون‌های ذخیره‌شده روی این دستگاه خوانده نشد. یک اتوماسیون جدید ممکن است جای یکی از آن‌ها را بگیرد، پس افزودن تا خوانده شدن آن‌ها منتظر می‌ماند.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>No automations yet</source>
        <translation>هنوز اتوماسیونی نیست</translation>
    </message>
    <message>
        <source>Create rules that run when something happens, for example turn on a light when motion is detected.</source>
        <translation>قوانینی بسازید که با رخ دادن اتفاقی اجرا شوند، مثلاً روشن کردن چراغ هنگام تشخیص حرکت.</translation>
    </message>
    <message>
        <source>Create your first automation</source>
        <translation>اولین اتوماسیون خود را بسازید</translation>
    </message>
    <message>
        <source>Unnamed Automation</source>
        <translation>اتوماسیون بی‌نام</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>More</source>
        <translation>بیشتر</translation>
    </message>
    <message>
        <source>Run once</source>
        <translation>یک بار اجرا</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>If</source>
        <translation>اگر</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>آنگاه</translation>
    </message>
    <message>
        <source>Maximum 12 automations can be created</source>
        <translation>حداکثر ۱۲ اتوماسیون می‌توان ساخت</translation>
    </message>
    <message>
        <source>Run this automation now?</source>
        <translation>این اتوماسیون اکنون اجرا شود؟</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this If-Then?</source>
        <translation>آیا از حذف این اگر-آنگاه مطمئن هستید؟</translation>
    </message>
</context>
<context>
    <name>IFTT_thenCallV</name>
    <message>
        <source>Make a call</source>
        <translation>برقراری تماس</translation>
    </message>
    <message>
        <source>Will call</source>
        <translation>تماس خواهد گرفت با</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Call mode</source>
        <translation>حالت تماس</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>متصل بماند</translation>
    </message>
    <message>
        <source>The device keeps the line open until you hang up. Use it when you want to listen in or talk back.</source>
        <translation>دستگاه خط را تا وقتی قطع کنید باز نگه می‌دارد. برای شنیدن یا پاسخ دادن از آن استفاده کنید.</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>هشدار تماس بی‌پاسخ</translation>
    </message>
    <message>
        <source>The device rings for the chosen duration, then hangs up.</source>
        <translation>دستگاه به مدت انتخاب‌شده زنگ می‌زند و سپس قطع می‌کند.</translation>
    </message>
    <message>
        <source>Ring duration (seconds)</source>
        <translation>مدت زنگ (ثانیه)</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثانیه</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>به مدت %1 ثانیه</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>لطفاً شماره تلفن را وارد کنید</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>یک عدد وارد کنید</translation>
    </message>
</context>
<context>
    <name>IFTT_thenMessageV</name>
    <message>
        <source>Cloud SMS</source>
        <translation>پیامک ابری</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>ارسال پیامک</translation>
    </message>
    <message>
        <source>Then Message</source>
        <translation>پیام آنگاه</translation>
    </message>
    <message>
        <source>Will SMS to</source>
        <translation>پیامک خواهد فرستاد به</translation>
    </message>
    <message>
        <source>Will push notification</source>
        <translation>اعلان ارسال خواهد کرد</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>پیام</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>پیام خودکار</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>دستگاه پیام را بر اساس رویداد می‌سازد</translation>
    </message>
    <message>
        <source>Type the SMS message...</source>
        <translation>متن پیامک را بنویسید...</translation>
    </message>
    <message>
        <source>Type the notification message...</source>
        <translation>متن اعلان را بنویسید...</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(بدون پیام)</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>لطفاً شماره تلفن را وارد کنید</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>شماره تلفن نامعتبر است</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>لطفاً فیلدهای لازم را پر کنید</translation>
    </message>
</context>
<context>
    <name>IFTT_thenSelectTypeV</name>
    <message>
        <source>Devices</source>
        <translation>دستگاه‌ها</translation>
    </message>
    <message>
        <source>Automations</source>
        <translation>اتوماسیون‌ها</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Change output status</source>
        <translation>تغییر وضعیت خروجی</translation>
    </message>
    <message>
        <source>Turn an output on/off, optionally for a duration.</source>
        <translation>روشن/خاموش کردن یک خروجی، در صورت نیاز برای مدتی.</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>فرمان به سیستم امنیتی</translation>
    </message>
    <message>
        <source>Arm, disarm, or change security mode.</source>
        <translation>فعال، غیرفعال یا تغییر حالت امنیتی.</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخیر</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>صبر پیش از اجرا</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>اجرای زمان‌بندی</translation>
    </message>
    <message>
        <source>Trigger a schedule from this device.</source>
        <translation>اجرای یک زمان‌بندی از این دستگاه.</translation>
    </message>
    <message>
        <source>Run scenario</source>
        <translation>اجرای سناریو</translation>
    </message>
    <message>
        <source>Run a scenario configured on this device.</source>
        <translation>اجرای سناریویی که روی این دستگاه تنظیم شده است.</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>ارسال کد IR</translation>
    </message>
    <message>
        <source>Replay a stored IR remote code.</source>
        <translation>پخش دوباره یک کد ذخیره‌شده ریموت IR.</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>ارسال کد RF</translation>
    </message>
    <message>
        <source>Send a saved RF remote code.</source>
        <translation>ارسال یک کد ذخیره‌شده ریموت RF.</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>ارسال اعلان</translation>
    </message>
    <message>
        <source>Push a notification to your phone.</source>
        <translation>ارسال اعلان به گوشی شما.</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>پیامک ابری</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>پیامک از طریق سرور ابری (از اعتبار کم می‌کند)</translation>
    </message>
    <message>
        <source>Requires WebSocket as the configured remote transport.</source>
        <translation>نیاز به WebSocket به‌عنوان انتقال راه دور تنظیم‌شده دارد.</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>ارسال پیامک</translation>
    </message>
    <message>
        <source>Send a text message via the device SIM.</source>
        <translation>ارسال پیامک با سیم‌کارت دستگاه.</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>برقراری تماس</translation>
    </message>
    <message>
        <source>Place a phone call via the device SIM.</source>
        <translation>برقراری تماس تلفنی با سیم‌کارت دستگاه.</translation>
    </message>
    <message>
        <source>What to do</source>
        <translation>چه کاری انجام شود</translation>
    </message>
</context>
<context>
    <name>IFTT_thenSwitchV</name>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثانیه</translation>
    </message>
    <message>
        <source>Set Output</source>
        <translation>تنظیم خروجی</translation>
    </message>
    <message>
        <source>When triggered</source>
        <translation>هنگام اجرا</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>No outputs available on this device.</source>
        <translation>این دستگاه خروجی ندارد.</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>عمل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>تغییر وضعیت</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>زمان‌بندی</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>مدت</translation>
    </message>
    <message>
        <source>Run for</source>
        <translation>اجرا به مدت</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخیر</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>صبر پیش از اجرا</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>تغییر وضعیت خروجی %1</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>به مدت %1 ثانیه</translation>
    </message>
    <message>
        <source>after %1 seconds delay</source>
        <translation>پس از %1 ثانیه تأخیر</translation>
    </message>
    <message>
        <source>Select an output</source>
        <translation>یک خروجی انتخاب کنید</translation>
    </message>
    <message>
        <source>Select an action</source>
        <translation>یک عمل انتخاب کنید</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>یک عدد وارد کنید</translation>
    </message>
</context>
<context>
    <name>IFT_ifV</name>
    <message>
        <source>If Conditions</source>
        <translation>شرط‌ها</translation>
    </message>
    <message>
        <source>Enable any conditions below. They will all be combined with AND.</source>
        <translation>هر شرطی را که می‌خواهید در زیر فعال کنید. همه آن‌ها با «و» با هم ترکیب می‌شوند.</translation>
    </message>
    <message>
        <source>Input Status</source>
        <translation>وضعیت ورودی</translation>
    </message>
    <message>
        <source>Output Status</source>
        <translation>وضعیت خروجی</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>سنسور</translation>
    </message>
    <message>
        <source>Internet Status</source>
        <translation>وضعیت اینترنت</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>بازه زمانی</translation>
    </message>
    <message>
        <source>Restrict by clock and days</source>
        <translation>محدود به ساعت و روزها</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>Trigger when arm or alarm state matches</source>
        <translation>اجرا وقتی حالت مسلح یا هشدار برابر است</translation>
    </message>
    <message>
        <source>RF Remote</source>
        <translation>ریموت RF</translation>
    </message>
    <message>
        <source>Trigger when an RF code is received</source>
        <translation>اجرا وقتی یک کد RF دریافت شود</translation>
    </message>
    <message>
        <source>IR Remote</source>
        <translation>ریموت IR</translation>
    </message>
    <message>
        <source>Trigger when an IR code is received</source>
        <translation>اجرا وقتی یک کد IR دریافت شود</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>بازخوانی</translation>
    </message>
    <message>
        <source>RF Code</source>
        <translation>کد RF</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>انتخاب کد IR</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>هیچ کد IR ذخیره نشده است. ابتدا کدها را از ریموت‌های IR یاد بگیرید.</translation>
    </message>
    <message>
        <source>Hash %1</source>
        <translation>هش %1</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>زمان شروع</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>زمان پایان</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>سنسور %1</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>حداقل</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>کمتر از</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>تنظیمات پیشرفته</translation>
    </message>
    <message>
        <source>Re-arm margin</source>
        <translation>حاشیه فعال‌سازی مجدد</translation>
    </message>
    <message>
        <source>Runs again only after the value moves back past the threshold by this much. Empty: %1.</source>
        <translation>فقط وقتی مقدار به این اندازه از آستانه برگردد دوباره اجرا می‌شود. خالی: %1.</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>When internet is %1</source>
        <translation>وقتی اینترنت %1 است</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>روزهای هفته</translation>
    </message>
    <message>
        <source>Invert (outside range)</source>
        <translation>معکوس (خارج از بازه)</translation>
    </message>
    <message>
        <source>Security mode</source>
        <translation>حالت امنیتی</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>وضعیت هشدار</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>حالت</translation>
    </message>
</context>
<context>
    <name>IRRemotesV</name>
    <message>
        <source>IR remotes</source>
        <translation>ریموت‌های مادون قرمز</translation>
    </message>
    <message>
        <source>Add from library</source>
        <translation>افزودن از کتابخانه</translation>
    </message>
    <message>
        <source>IR receiver is not configured on this module.</source>
        <translation>گیرنده مادون قرمز روی این ماژول پیکربندی نشده است.</translation>
    </message>
    <message>
        <source>IR code learned</source>
        <translation>کد IR یاد گرفته شد</translation>
    </message>
    <message>
        <source>Learn IR code</source>
        <translation>یادگیری کد IR</translation>
    </message>
    <message>
        <source>IR transmitter is not configured on this module.</source>
        <translation>فرستنده مادون قرمز روی این ماژول پیکربندی نشده است.</translation>
    </message>
    <message>
        <source>IR code sent</source>
        <translation>کد IR ارسال شد</translation>
    </message>
    <message>
        <source>Save last IR code</source>
        <translation>ذخیره آخرین کد IR</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Delete IR code?</source>
        <translation>کد IR حذف شود؟</translation>
    </message>
    <message>
        <source>IR code deleted</source>
        <translation>کد IR حذف شد</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>هیچ کد IR ذخیره نشده است. ابتدا کدها را از ریموت‌های IR یاد بگیرید.</translation>
    </message>
</context>
<context>
    <name>ISwitchType</name>
    <message>
        <source>Detached</source>
        <translation>جدا</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>لبه</translation>
    </message>
    <message>
        <source>Momentary</source>
        <translation>لحظه‌ای</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>تغییر وضعیت</translation>
    </message>
</context>
<context>
    <name>IconChoiceRow</name>
    <message>
        <source>Icon</source>
        <translation>آیکون</translation>
    </message>
</context>
<context>
    <name>IftCondGroup</name>
    <message>
        <source>Pick a state for each enabled condition.</source>
        <translation>برای هر شرط فعال یک وضعیت انتخاب کنید.</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>یک عدد وارد کنید</translation>
    </message>
    <message>
        <source>Enter a number for each sensor threshold.</source>
        <translation>برای هر آستانه سنسور یک عدد وارد کنید.</translation>
    </message>
    <message>
        <source>Enter a margin of 0 or more</source>
        <translation>حاشیه‌ای برابر ۰ یا بیشتر وارد کنید</translation>
    </message>
    <message>
        <source>Time range needs at least one day selected.</source>
        <translation>برای بازه زمانی حداقل یک روز باید انتخاب شود.</translation>
    </message>
    <message>
        <source>Pick a security mode.</source>
        <translation>یک حالت امنیتی انتخاب کنید.</translation>
    </message>
    <message>
        <source>Pick an alarm status.</source>
        <translation>یک وضعیت هشدار انتخاب کنید.</translation>
    </message>
    <message>
        <source>Pick an RF sensor or remote.</source>
        <translation>یک سنسور یا ریموت RF انتخاب کنید.</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>انتخاب کد IR</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>هر روز</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 روز</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 روز</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>معکوس</translation>
    </message>
    <message>
        <source>2 cm of water</source>
        <translation>۲ سانتی‌متر آب</translation>
    </message>
    <message>
        <source>IR Remote</source>
        <translation>ریموت IR</translation>
    </message>
</context>
<context>
    <name>IftPageFrame</name>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>IftTexts</name>
    <message>
        <source>Everyday</source>
        <translation>هر روز</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>شنبه</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>یکشنبه</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>دوشنبه</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>سه‌شنبه</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>چهارشنبه</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>پنجشنبه</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>جمعه</translation>
    </message>
    <message>
        <source>For more than %1 seconds </source>
        <translation>بیش از %1 ثانیه </translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>نوع نامعتبر</translation>
    </message>
    <message>
        <source>Input %1 was on </source>
        <translation>ورودی %1 روشن بود </translation>
    </message>
    <message>
        <source>Input %1 was off </source>
        <translation>ورودی %1 خاموش بود </translation>
    </message>
    <message>
        <source>Output %1 was on </source>
        <translation>خروجی %1 روشن بود </translation>
    </message>
    <message>
        <source>Output %1 was off </source>
        <translation>خروجی %1 خاموش بود </translation>
    </message>
    <message>
        <source>Temperature is more than %1</source>
        <translation>دما بیشتر از %1 است</translation>
    </message>
    <message>
        <source>Temperature is less than %1</source>
        <translation>دما کمتر از %1 است</translation>
    </message>
    <message>
        <source>Humidity is more than %1</source>
        <translation>رطوبت بیشتر از %1 است</translation>
    </message>
    <message>
        <source>Humidity is less than %1</source>
        <translation>رطوبت کمتر از %1 است</translation>
    </message>
    <message>
        <source>Level meter is more than %1</source>
        <translation>سطح‌سنج بیشتر از %1 است</translation>
    </message>
    <message>
        <source>Level meter is less than %1</source>
        <translation>سطح‌سنج کمتر از %1 است</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>حسگر %1</translation>
    </message>
    <message>
        <source>%1 %2 is at least %3</source>
        <translation>%1 %2 دست‌کم %3 است</translation>
    </message>
    <message>
        <source>%1 %2 is less than %3</source>
        <translation>%1 %2 کمتر از %3 است</translation>
    </message>
    <message>
        <source>Internet is connected</source>
        <translation>اینترنت وصل است</translation>
    </message>
    <message>
        <source>Internet is not connected</source>
        <translation>اینترنت وصل نیست</translation>
    </message>
    <message>
        <source>Security mode is %1</source>
        <translation>حالت امنیتی %1 است</translation>
    </message>
    <message>
        <source>Security runtime is %1</source>
        <translation>وضعیت اجرای امنیتی %1 است</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2 on %3</source>
        <translation>زمان بین %1 و %2 در %3 نیست</translation>
    </message>
    <message>
        <source>Time is between %1 and %2 on %3</source>
        <translation>زمان بین %1 و %2 در %3 است</translation>
    </message>
    <message>
        <source>RF %1 triggered</source>
        <translation>RF %1 فعال شد</translation>
    </message>
    <message>
        <source>RF remote code %1 received</source>
        <translation>کد ریموت RF %1 دریافت شد</translation>
    </message>
    <message>
        <source>RF trigger</source>
        <translation>محرک RF</translation>
    </message>
    <message>
        <source>IR remote code #%1 received</source>
        <translation>کد ریموت IR #%1 دریافت شد</translation>
    </message>
    <message>
        <source>IR remote hash %1 received</source>
        <translation>هش ریموت IR %1 دریافت شد</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>تغییر وضعیت خروجی %1</translation>
    </message>
    <message>
        <source>Turn output %1 Off</source>
        <translation>خاموش کردن خروجی %1</translation>
    </message>
    <message>
        <source>Turn output %1 On</source>
        <translation>روشن کردن خروجی %1</translation>
    </message>
    <message>
        <source> for %1 seconds</source>
        <translation> به مدت %1 ثانیه</translation>
    </message>
    <message>
        <source> after %1 seconds delay</source>
        <translation> پس از %1 ثانیه تأخیر</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>پیام خودکار</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>ارسال اعلان</translation>
    </message>
    <message>
        <source>Send SMS to %1</source>
        <translation>ارسال پیامک به %1</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>پیامک ابری</translation>
    </message>
    <message>
        <source>Call %1</source>
        <translation>تماس با %1</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>متصل بماند</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>هشدار تماس بی‌پاسخ</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>زمان‌بندی %1</translation>
    </message>
    <message>
        <source>Run schedule %1</source>
        <translation>اجرای زمان‌بندی %1</translation>
    </message>
    <message>
        <source>Scenario %1</source>
        <translation>سناریو %1</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>اجرای سناریو %1</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>Send IR code %1</source>
        <translation>ارسال کد IR %1</translation>
    </message>
    <message>
        <source>Send RF code %1</source>
        <translation>ارسال کد RF %1</translation>
    </message>
    <message>
        <source>Wait for %1 seconds</source>
        <translation>%1 ثانیه صبر کن</translation>
    </message>
</context>
<context>
    <name>IftTimeoutField</name>
    <message>
        <source>for at least</source>
        <translation>دست‌کم به مدت</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثانیه</translation>
    </message>
</context>
<context>
    <name>InboxButton</name>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
</context>
<context>
    <name>InfoDialog</name>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>InviteCard</name>
    <message>
        <source>Device balance: %1 Toman</source>
        <translation>موجودی دستگاه: %1 تومان</translation>
    </message>
    <message>
        <source>Expires %1</source>
        <translation>انقضا %1</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>رد</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>پذیرفتن</translation>
    </message>
    <message>
        <source>Ownership offered to you</source>
        <translation>مالکیت به شما پیشنهاد شده است</translation>
    </message>
    <message>
        <source>%1 offers you ownership</source>
        <translation>%1 مالکیت این دستگاه را به شما پیشنهاد داده است</translation>
    </message>
    <message>
        <source>Shared with you</source>
        <translation>با شما به اشتراک گذاشته شده</translation>
    </message>
    <message>
        <source>Shared with you by %1</source>
        <translation>%1 این دستگاه را با شما به اشتراک گذاشته است</translation>
    </message>
</context>
<context>
    <name>IoStateUnknown</name>
    <message>
        <source>Not reachable: state unknown</source>
        <translation>در دسترس نیست: وضعیت نامعلوم</translation>
    </message>
</context>
<context>
    <name>IrCardTexts</name>
    <message>
        <source>Temperature</source>
        <translation>دما</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>ارسال</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>سایر</translation>
    </message>
    <message>
        <source>Last sent: %1</source>
        <translation>آخرین ارسال: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تمام</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Tap a code to edit it.</source>
        <translation>برای ویرایش روی یک کد بزنید.</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>فرستنده</translation>
    </message>
    <message>
        <source>Last received IR code</source>
        <translation>آخرین کد IR دریافتی</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>دستگاه</translation>
    </message>
    <message>
        <source>Send (hold to repeat)</source>
        <translation>ارسال (برای تکرار نگه دارید)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Waiting for an IR code...</source>
        <translation>در انتظار کد IR...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تازه‌سازی</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>پروتکل</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>بیت‌ها</translation>
    </message>
    <message>
        <source>Raw samples</source>
        <translation>نمونه‌های خام</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>فرکانس</translation>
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
        <translation>کولر</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>تلویزیون</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>پنکه</translation>
    </message>
</context>
<context>
    <name>IrCodePicker</name>
    <message>
        <source>Times to send</source>
        <translation>تعداد دفعات ارسال</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>انتخاب کد IR</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>هیچ کد IR ذخیره نشده است. ابتدا کدها را از ریموت‌های IR یاد بگیرید.</translation>
    </message>
</context>
<context>
    <name>IrNameDialog</name>
    <message>
        <source>Details</source>
        <translation>جزئیات</translation>
    </message>
    <message>
        <source>Code name</source>
        <translation>نام کد</translation>
    </message>
    <message>
        <source>Device (optional)</source>
        <translation>دستگاه (اختیاری)</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>دکمه</translation>
    </message>
    <message>
        <source>AC</source>
        <translation>کولر</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>تلویزیون</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>فرستنده</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>IrPresetBrandV</name>
    <message>
        <source>Search models</source>
        <translation>جستجوی مدل‌ها</translation>
    </message>
    <message>
        <source>1 code</source>
        <translation>۱ کد</translation>
    </message>
    <message numerus="yes">
        <source>%n codes</source>
        <translation>
            <numerusform>%Ln کد</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>چیزی پیدا نشد</translation>
    </message>
</context>
<context>
    <name>IrPresetCatalogV</name>
    <message>
        <source>IR code library</source>
        <translation>کتابخانه کدهای IR</translation>
    </message>
    <message>
        <source>Search brands</source>
        <translation>جستجوی برندها</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message numerus="yes">
        <source>%n models</source>
        <translation>
            <numerusform>%Ln مدل</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>چیزی پیدا نشد</translation>
    </message>
    <message>
        <source>Not listed? Learn the codes from the remote instead.</source>
        <translation>در فهرست نیست؟ کدها را از خود ریموت یاد بگیرید.</translation>
    </message>
</context>
<context>
    <name>IrPresetList</name>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
</context>
<context>
    <name>IrPresetModelV</name>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>نام دستگاه</translation>
    </message>
    <message>
        <source>Blaster</source>
        <translation>فرستنده</translation>
    </message>
    <message>
        <source>Room for about %1 more codes (at most %2 in all)</source>
        <translation>جا برای حدود %1 کد دیگر (حداکثر %2 کد در مجموع)</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>امتحان</translation>
    </message>
    <message>
        <source>Codes from SmartIR (MIT licence)</source>
        <translation>کدها از SmartIR (مجوز MIT)</translation>
    </message>
    <message>
        <source>Saving %1 of %2…</source>
        <translation>در حال ذخیره %1 از %2…</translation>
    </message>
    <message numerus="yes">
        <source>Save %n codes</source>
        <translation>
            <numerusform>ذخیره %Ln کد</numerusform>
        </translation>
    </message>
    <message>
        <source>Only %1 library slots are free</source>
        <translation>فقط %1 جای خالی در کتابخانه هست</translation>
    </message>
    <message>
        <source>The device&apos;s IR library is full</source>
        <translation>کتابخانه IR دستگاه پر است</translation>
    </message>
    <message numerus="yes">
        <source>%n codes saved</source>
        <translation>
            <numerusform>%Ln کد ذخیره شد</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>IrRoleTexts</name>
    <message>
        <source>None</source>
        <translation>هیچ</translation>
    </message>
    <message>
        <source>Cool %1°</source>
        <translation>سرمایش %1°</translation>
    </message>
    <message>
        <source>Heat %1°</source>
        <translation>گرمایش %1°</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>روشن/خاموش</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>خشک</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>فن</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>خودکار</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>افزایش صدا</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>کاهش صدا</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>بی‌صدا</translation>
    </message>
    <message>
        <source>Channel up</source>
        <translation>کانال بعدی</translation>
    </message>
    <message>
        <source>Channel down</source>
        <translation>کانال قبلی</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>ورودی</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>منو</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>بالا</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>پایین</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>چپ</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>راست</translation>
    </message>
</context>
<context>
    <name>IrSender</name>
    <message>
        <source>Built-in</source>
        <translation>داخلی</translation>
    </message>
    <message>
        <source>Blaster %1</source>
        <translation>فرستنده %1</translation>
    </message>
</context>
<context>
    <name>ItemNameDialog</name>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>LanguageInitV</name>
    <message>
        <source>Welcome!</source>
        <translation>خوش آمدید!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زبان</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>LegacyEventNameTexts</name>
    <message>
        <source>The device name leaves no room for this name in the device&apos;s reports. Shorten the device name first.</source>
        <translation>نام دستگاه در گزارش‌های دستگاه جایی برای این نام باقی نمی‌گذارد. ابتدا نام دستگاه را کوتاه‌تر کنید.</translation>
    </message>
    <message>
        <source>This device&apos;s firmware drops reports for longer names. Use at most %1 Persian letters or %2 Latin characters.</source>
        <translation>میان‌افزار این دستگاه گزارش نام‌های بلندتر را نمی‌فرستد. حداکثر %1 حرف فارسی یا %2 نویسهٔ لاتین به کار ببرید.</translation>
    </message>
</context>
<context>
    <name>LegacySensorCard</name>
    <message>
        <source>Reservoir sensor</source>
        <translation>حسگر مخزن</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>فاصله</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>لیتر</translation>
    </message>
    <message>
        <source>Please enter reservoir specifications</source>
        <translation>لطفاً مشخصات مخزن را وارد کنید</translation>
    </message>
</context>
<context>
    <name>LevelLookupEditor</name>
    <message>
        <source>Lookup table points</source>
        <translation>نقاط جدول تبدیل</translation>
    </message>
    <message>
        <source>X is measured distance in metres; Y is fill percentage. Add at least two points; distances are sorted.</source>
        <translation>X فاصلهٔ اندازه‌گیری‌شده به متر است و Y درصد پر بودن. دست‌کم دو نقطه وارد کنید؛ فاصله‌ها مرتب می‌شوند.</translation>
    </message>
    <message>
        <source>Distance (m)</source>
        <translation>فاصله (متر)</translation>
    </message>
    <message>
        <source>Y value (% level)</source>
        <translation>مقدار Y (درصد سطح)</translation>
    </message>
    <message>
        <source>No points added yet. Add some points to create your lookup table.</source>
        <translation>هنوز نقطه‌ای اضافه نشده است. برای ساختن جدول تبدیل چند نقطه اضافه کنید.</translation>
    </message>
    <message>
        <source>X (m)</source>
        <translation>X (متر)</translation>
    </message>
    <message>
        <source>Update point</source>
        <translation>به‌روزرسانی نقطه</translation>
    </message>
    <message>
        <source>Add point</source>
        <translation>افزودن نقطه</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Enter a unique distance in metres of zero or more.</source>
        <translation>یک فاصلهٔ تکراری‌نشده به متر، صفر یا بیشتر، وارد کنید.</translation>
    </message>
    <message>
        <source>Enter a percentage from 0 to 100.</source>
        <translation>درصدی از ۰ تا ۱۰۰ وارد کنید.</translation>
    </message>
</context>
<context>
    <name>LoRaTexts</name>
    <message>
        <source>Sends test messages for a minute and measures both directions. Commands still go through, a little slower.</source>
        <translation>به مدت یک دقیقه پیام آزمایشی می‌فرستد و هر دو جهت را می‌سنجد. فرمان‌ها همچنان، کمی کندتر، می‌رسند.</translation>
    </message>
    <message>
        <source>Needs the local network</source>
        <translation>به شبکهٔ محلی نیاز دارد</translation>
    </message>
    <message>
        <source>The other device did not answer the test.</source>
        <translation>دستگاه دیگر به آزمایش پاسخ نداد.</translation>
    </message>
    <message>
        <source>Checking the other device…</source>
        <translation>در حال بررسی دستگاه دیگر…</translation>
    </message>
    <message>
        <source>Test stopped</source>
        <translation>آزمایش متوقف شد</translation>
    </message>
    <message>
        <source>Test finished</source>
        <translation>آزمایش پایان یافت</translation>
    </message>
    <message>
        <source>Signal here</source>
        <translation>سیگنال در اینجا</translation>
    </message>
    <message>
        <source>Signal at the other end</source>
        <translation>سیگنال در سمت دیگر</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>توقف</translation>
    </message>
    <message>
        <source>Test link</source>
        <translation>آزمایش پیوند</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>متصل نیست</translation>
    </message>
    <message>
        <source>Signal %1</source>
        <translation>سیگنال %1</translation>
    </message>
    <message>
        <source>Not heard since restart</source>
        <translation>از راه‌اندازی دوباره شنیده نشده</translation>
    </message>
    <message>
        <source>Range and channel</source>
        <translation>برد و کانال</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>برد</translation>
    </message>
    <message>
        <source>Set by the installer. Choose a preset to replace it.</source>
        <translation>توسط نصاب تنظیم شده است. برای جایگزینی، یک پیش‌تنظیم انتخاب کنید.</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>کانال</translation>
    </message>
    <message>
        <source>Use the shortest range that reaches all nodes; longer ones slow everything. Check with Test link first.</source>
        <translation>کوتاه‌ترین بردی را به کار ببرید که به همهٔ گره‌ها می‌رسد؛ بردهای بلندتر همه‌چیز را کند می‌کنند. پیش از آن با «آزمایش پیوند» بررسی کنید.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>اعمال</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 ثانیه</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 دقیقه</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ساعت</translation>
    </message>
    <message>
        <source>Request timed out.</source>
        <translation>زمان درخواست به پایان رسید.</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>دیگر</translation>
    </message>
    <message>
        <source>Channel A</source>
        <translation>کانال A</translation>
    </message>
    <message>
        <source>Channel B</source>
        <translation>کانال B</translation>
    </message>
    <message>
        <source>%1 MHz</source>
        <translation>%1 مگاهرتز</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>سفارشی</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>استاندارد</translation>
    </message>
    <message>
        <source>Long</source>
        <comment>LoRa range preset</comment>
        <translation>بلند</translation>
    </message>
    <message>
        <source>Max</source>
        <comment>LoRa range preset</comment>
        <translation>حداکثر</translation>
    </message>
    <message>
        <source>Ultra</source>
        <comment>LoRa range preset</comment>
        <translation>فوق‌العاده</translation>
    </message>
    <message>
        <source>Changing the base and all nodes. This can take up to about 3 minutes.</source>
        <translation>در حال تغییر پایه و همهٔ گره‌ها. این کار ممکن است تا حدود ۳ دقیقه طول بکشد.</translation>
    </message>
    <message>
        <source>Range changed.</source>
        <translation>برد تغییر کرد.</translation>
    </message>
    <message>
        <source>Failed: node %1 did not answer. Everything stayed on the previous setting.</source>
        <translation>ناموفق: گره %1 پاسخ نداد. همه‌چیز روی تنظیم قبلی ماند.</translation>
    </message>
    <message>
        <source>Failed. Everything stayed on the previous setting.</source>
        <translation>ناموفق. همه‌چیز روی تنظیم قبلی ماند.</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>پایه</translation>
    </message>
    <message>
        <source>Node %1</source>
        <translation>گره %1</translation>
    </message>
    <message>
        <source>Heard %1 ago</source>
        <translation>%1 پیش شنیده شد</translation>
    </message>
    <message>
        <source>%1 of %2 answered</source>
        <translation>%1 از %2 پاسخ داده شد</translation>
    </message>
    <message>
        <source>Testing · %1 of %2</source>
        <translation>در حال آزمایش · %1 از %2</translation>
    </message>
    <message>
        <source>Too few answers to judge. Longer ranges send fewer test messages.</source>
        <translation>پاسخ‌ها برای داوری بسیار کم است. بردهای بلندتر پیام آزمایشی کمتری می‌فرستند.</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>خوب</translation>
    </message>
    <message>
        <source>Weak: it works, with little margin</source>
        <translation>ضعیف: کار می‌کند، با حاشیهٔ کم</translation>
    </message>
    <message>
        <source>Unreliable: many messages are lost</source>
        <translation>نامطمئن: بسیاری از پیام‌ها گم می‌شوند</translation>
    </message>
    <message>
        <source>Factory setting · instant</source>
        <translation>تنظیم کارخانه · فوری</translation>
    </message>
    <message>
        <source>About 2× range · ~1 s delay</source>
        <translation>حدود ۲ برابر برد · تأخیر ~۱ ثانیه</translation>
    </message>
    <message>
        <source>About 3× range · ~4 s delay</source>
        <translation>حدود ۳ برابر برد · تأخیر ~۴ ثانیه</translation>
    </message>
    <message>
        <source>About 4× range · ~15 s delay</source>
        <translation>حدود ۴ برابر برد · تأخیر ~۱۵ ثانیه</translation>
    </message>
    <message>
        <source>A range change is already running.</source>
        <translation>یک تغییر برد در جریان است.</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>رادیو</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>پیوندها</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>No links.</source>
        <translation>پیوندی نیست.</translation>
    </message>
</context>
<context>
    <name>LocalAuthService</name>
    <message>
        <source>Local password is too long</source>
        <translation>رمز محلی بیش از حد طولانی است</translation>
    </message>
    <message>
        <source>Local password update failed</source>
        <translation>تغییر رمز محلی انجام نشد</translation>
    </message>
    <message>
        <source>Password is too long.</source>
        <translation>رمز بیش از حد طولانی است.</translation>
    </message>
    <message>
        <source>Could not check local password for %1</source>
        <translation>بررسی رمز محلی %1 ممکن نشد</translation>
    </message>
    <message>
        <source>Could not check password. Try again or cancel.</source>
        <translation>بررسی رمز ممکن نشد. دوباره تلاش کنید یا لغو کنید.</translation>
    </message>
    <message>
        <source>Wrong local password for %1</source>
        <translation>رمز محلی %1 نادرست است</translation>
    </message>
    <message>
        <source>Wrong password. Try again or cancel.</source>
        <translation>رمز نادرست است. دوباره تلاش کنید یا لغو کنید.</translation>
    </message>
    <message>
        <source>Local password accepted for %1</source>
        <translation>رمز محلی %1 پذیرفته شد</translation>
    </message>
    <message>
        <source>%1 was not found at %2</source>
        <translation>%1 در %2 پیدا نشد</translation>
    </message>
    <message>
        <source>The module was not found at its address. Try again or cancel.</source>
        <translation>ماژول در نشانی خود پیدا نشد. دوباره تلاش کنید یا لغو کنید.</translation>
    </message>
</context>
<context>
    <name>LocalPasswordDialog</name>
    <message>
        <source>Local password</source>
        <translation>رمز محلی</translation>
    </message>
    <message>
        <source>Set local password for %1.</source>
        <translation>تنظیم رمز محلی برای %1.</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>رمز جدید</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>نمایش رمز</translation>
    </message>
    <message>
        <source>Leave empty to disable</source>
        <translation>برای غیرفعال کردن خالی بگذارید</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>پنهان کردن رمز</translation>
    </message>
</context>
<context>
    <name>LocationDrawerSection</name>
    <message>
        <source>Locations</source>
        <translation>مکان‌ها</translation>
    </message>
    <message>
        <source>Sort modules</source>
        <translation>مرتب‌سازی ماژول‌ها</translation>
    </message>
    <message>
        <source>Manage locations</source>
        <translation>مدیریت مکان‌ها</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>دستی</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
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
        <source>Edit manual order</source>
        <translation>ویرایش ترتیب دستی</translation>
    </message>
</context>
<context>
    <name>LocationEmptyState</name>
    <message>
        <source>No modules in this location</source>
        <translation>در این مکان ماژولی نیست</translation>
    </message>
</context>
<context>
    <name>LoginGetPhoneV</name>
    <message>
        <source>Please enter your phone number</source>
        <translation>لطفاً شماره تلفن خود را وارد کنید</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>شماره تلفن نامعتبر است</translation>
    </message>
    <message>
        <source>Entering Demo Mode...</source>
        <translation>ورود به حالت نمایشی...</translation>
    </message>
    <message>
        <source>Requesting login code</source>
        <translation>درخواست کد ورود</translation>
    </message>
    <message>
        <source>Entering Offline Mode...</source>
        <translation>ورود به حالت آفلاین...</translation>
    </message>
    <message>
        <source>Offline Mode</source>
        <translation>حالت آفلاین</translation>
    </message>
    <message>
        <source>In Offline Mode:</source>
        <translation>در حالت آفلاین:</translation>
    </message>
    <message>
        <source>Control devices on your local WiFi network</source>
        <translation>کنترل دستگاه‌ها در شبکهٔ وای‌فای محلی</translation>
    </message>
    <message>
        <source>Discover devices automatically</source>
        <translation>یافتن خودکار دستگاه‌ها</translation>
    </message>
    <message>
        <source>No remote access from outside your network, LAN access only</source>
        <translation>بدون دسترسی از بیرون شبکه؛ فقط دسترسی در شبکهٔ محلی</translation>
    </message>
    <message>
        <source>No cloud features (Events, etc.)</source>
        <translation>بدون امکانات ابری (رویدادها و غیره)</translation>
    </message>
    <message>
        <source>No push notifications</source>
        <translation>بدون اعلان‌های فوری</translation>
    </message>
    <message>
        <source>You can sign in with your phone number later to enable all features.</source>
        <translation>می‌توانید بعداً با شماره تلفن خود وارد شوید تا همهٔ امکانات فعال شوند.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Continue Offline</source>
        <translation>ادامه به صورت آفلاین</translation>
    </message>
    <message>
        <source>Phone Login</source>
        <translation>ورود با شماره تلفن</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>خوش آمدید!</translation>
    </message>
    <message>
        <source>Enter your phone number to sign in to the application.</source>
        <translation>برای ورود به برنامه، شماره تلفن خود را وارد کنید.</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>یا</translation>
    </message>
    <message>
        <source>Use Offline Mode</source>
        <translation>استفاده از حالت آفلاین</translation>
    </message>
    <message>
        <source>Control devices on your local network without internet</source>
        <translation>کنترل دستگاه‌ها در شبکهٔ محلی بدون اینترنت</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>پشتیبانی</translation>
    </message>
</context>
<context>
    <name>LoginLegalLinks</name>
    <message>
        <source>By continuing, you agree to our </source>
        <translation>ادامه دادن یعنی موافقت با </translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>شرایط استفاده</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سیاست حریم خصوصی</translation>
    </message>
</context>
<context>
    <name>MQTTEV</name>
    <message>
        <source>MQTT settings</source>
        <translation>تنظیمات MQTT</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>سرور</translation>
    </message>
    <message>
        <source>User</source>
        <translation>کاربر</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>رمز عبور</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>MarketingNotificationsTile</name>
    <message>
        <source>Couldn&apos;t save notification preference.</source>
        <translation>ذخیرهٔ تنظیم اعلان ممکن نشد.</translation>
    </message>
    <message>
        <source>News and offers</source>
        <translation>اخبار و پیشنهادها</translation>
    </message>
    <message>
        <source>Receive optional product news and promotions.</source>
        <translation>دریافت اخبار و تبلیغات اختیاری محصول.</translation>
    </message>
</context>
<context>
    <name>MemberPaidAlertsV</name>
    <message>
        <source>Alerts you turn on here are paid from this device&apos;s balance. The member is notified when you turn one on.</source>
        <translation>هشدارهایی که اینجا روشن می‌کنید از موجودی این دستگاه پرداخت می‌شوند. با روشن کردن هر هشدار به عضو اطلاع داده می‌شود.</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>تماس ابری</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>پیامک ابری</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطا در ذخیره تغییرات</translation>
    </message>
</context>
<context>
    <name>ModbusSettingsV</name>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Modbus settings</source>
        <translation>تنظیمات Modbus</translation>
    </message>
    <message>
        <source>Enter slave ID</source>
        <translation>شناسه اسلیو را وارد کنید</translation>
    </message>
    <message>
        <source>Slave ID must be numeric</source>
        <translation>شناسه اسلیو باید عدد باشد</translation>
    </message>
    <message>
        <source>Slave ID must be positive</source>
        <translation>شناسه اسلیو باید مثبت باشد</translation>
    </message>
    <message>
        <source>Enter baud rate</source>
        <translation>نرخ باود را وارد کنید</translation>
    </message>
    <message>
        <source>Baud rate must be numeric</source>
        <translation>نرخ باود باید عدد باشد</translation>
    </message>
    <message>
        <source>Baud rate must be at least 9600</source>
        <translation>نرخ باود باید دست‌کم 9600 باشد</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Modbus slave (server) settings</source>
        <translation>تنظیمات اسلیو (سرور) Modbus</translation>
    </message>
    <message>
        <source>Slave ID</source>
        <translation>شناسه اسلیو</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>نرخ باود</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>موفق</translation>
    </message>
</context>
<context>
    <name>ModuleDetailsV</name>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>ماژول</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>خروجی‌ها</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>ورودی‌ها</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>دما</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>رطوبت</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>حسگرها</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>برای تغییر این تنظیم، به Wi‑Fi محلی دستگاه وصل شوید</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>اتصال محلی لازم است</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>این دستگاه به اینترنت وصل نیست. ابتدا به تنظیمات اتصال اینترنت بروید.</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>زمان‌بندی‌ها</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>اگر-آنگاه</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>اتوماسیون</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>تنظیمات عمومی</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>تنظیمات شبکه</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>اتصال اینترنت</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>تنظیم زمان</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>سیگنال‌های RF</translation>
    </message>
    <message>
        <source>Zones &amp; Keyfobs</source>
        <translation>زون‌ها و ریموت‌ها</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>تنظیمات امنیتی</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>اشتراک‌گذاری</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>سرور Modbus</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>اطلاعات دستگاه</translation>
    </message>
</context>
<context>
    <name>ModuleDetailsV2</name>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>History</source>
        <translation>تاریخچه</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>اگر-آنگاه</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>زمان‌بندی‌ها</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>بدون گروه</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>All groups</source>
        <translation>همه گروه‌ها</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>مدیریت گروه‌ها</translation>
    </message>
</context>
<context>
    <name>ModuleDinsEV</name>
    <message>
        <source>Input Settings</source>
        <translation>تنظیمات ورودی</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Input name</source>
        <translation>نام ورودی</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختیاری</translation>
    </message>
    <message>
        <source>Input %1 type</source>
        <translation>نوع ورودی %1</translation>
    </message>
    <message>
        <source>Please select input type</source>
        <translation>لطفاً نوع ورودی را انتخاب کنید</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>خروجی را انتخاب کنید</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>هنوز خروجی‌ای اضافه نشده است</translation>
    </message>
    <message>
        <source>Inverted input logic</source>
        <translation>منطق معکوس ورودی</translation>
    </message>
    <message>
        <source>Inching time (seconds)</source>
        <translation>زمان لحظه‌ای (ثانیه)</translation>
    </message>
    <message>
        <source>Leave empty to disable timed input behavior.</source>
        <translation>برای غیرفعال کردن رفتار زمان‌دار ورودی، خالی بگذارید.</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
</context>
<context>
    <name>ModuleDinsV</name>
    <message>
        <source>Inputs</source>
        <translation>ورودی‌ها</translation>
    </message>
    <message>
        <source>No inputs available</source>
        <translation>ورودی‌ای موجود نیست</translation>
    </message>
</context>
<context>
    <name>ModuleDoutsEV</name>
    <message>
        <source>Output Settings</source>
        <translation>تنظیمات خروجی</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Output name</source>
        <translation>نام خروجی</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختیاری</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>وضعیت هنگام راه‌اندازی</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>معکوس</translation>
    </message>
</context>
<context>
    <name>ModuleInfoV</name>
    <message>
        <source>None</source>
        <translation>هیچ</translation>
    </message>
    <message>
        <source>Software reset</source>
        <translation>راه‌اندازی مجدد نرم‌افزاری</translation>
    </message>
    <message>
        <source>Watchdog</source>
        <translation>واچ‌داگ</translation>
    </message>
    <message>
        <source>Brownout</source>
        <translation>افت ولتاژ</translation>
    </message>
    <message>
        <source>Exception</source>
        <translation>استثنا</translation>
    </message>
    <message>
        <source>Stack overflow</source>
        <translation>سرریز پشته</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>سایر</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>اطلاعات دستگاه</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>اشتراک‌گذاری</translation>
    </message>
    <message>
        <source>Stop live updates</source>
        <translation>توقف به‌روزرسانی زنده</translation>
    </message>
    <message>
        <source>Refresh (long-press for live)</source>
        <translation>بازخوانی (برای حالت زنده نگه دارید)</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>Wi‑Fi</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>اتصال محلی برقرار است؛ این نسخه قدیمی فریم‌ور ممکن است وضعیت Wi-Fi را اشتباه گزارش کند</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>اینترنت</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>فعلاً مشخص نیست</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلی</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>شبکه</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>ثبت‌شده</translation>
    </message>
    <message>
        <source>Not registered</source>
        <translation>ثبت‌نشده</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>داده همراه</translation>
    </message>
    <message>
        <source>GPRS internet</source>
        <translation>اینترنت GPRS</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS متصل است، اما داده اینترنت کار نمی‌کند.</translation>
    </message>
    <message>
        <source>Roaming</source>
        <translation>رومینگ</translation>
    </message>
    <message>
        <source>SMS pending</source>
        <translation>پیامک در انتظار</translation>
    </message>
    <message>
        <source>Ringing</source>
        <translation>در حال زنگ</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>IP محلی</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Status unavailable</source>
        <translation>وضعیت در دسترس نیست</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>سیگنال</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>سیم‌کارت</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>نسخه فریم‌ور</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>نسخه سخت‌افزار</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>مدت روشن بودن</translation>
    </message>
    <message>
        <source>Device time</source>
        <translation>زمان دستگاه</translation>
    </message>
    <message>
        <source>Last reset</source>
        <translation>آخرین راه‌اندازی مجدد</translation>
    </message>
    <message>
        <source>System</source>
        <translation>سیستم</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>%1 کپی شد</translation>
    </message>
    <message>
        <source>Reboot device</source>
        <translation>راه‌اندازی مجدد دستگاه</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>راه‌اندازی مجدد</translation>
    </message>
    <message>
        <source>Reboot this device now?</source>
        <translation>این دستگاه اکنون راه‌اندازی مجدد شود؟</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
</context>
<context>
    <name>ModuleNetworkSettingsV</name>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Network Setup</source>
        <translation>راه‌اندازی شبکه</translation>
    </message>
    <message>
        <source>How would you communicate with the device?</source>
        <translation>چگونه می‌خواهید با دستگاه ارتباط برقرار کنید؟</translation>
    </message>
    <message>
        <source>Choose one of the options below</source>
        <translation>یکی از گزینه‌های زیر را انتخاب کنید</translation>
    </message>
    <message>
        <source>WiFi Name</source>
        <translation>نام وای‌فای</translation>
    </message>
    <message>
        <source>e.g. MyHomeWiFi</source>
        <translation>مثلاً MyHomeWiFi</translation>
    </message>
    <message>
        <source>Too long for the device: use at most 31 English or 15 Persian letters</source>
        <translation>برای دستگاه بیش از حد طولانی است: حداکثر ۳۱ حرف انگلیسی یا ۱۵ حرف فارسی</translation>
    </message>
    <message>
        <source>Field cannot be empty</source>
        <translation>این فیلد نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>تنظیمات پیشرفته</translation>
    </message>
    <message>
        <source>Connect to WiFi</source>
        <translation>اتصال به وای‌فای</translation>
    </message>
    <message>
        <source>Device will connect to your home or office WiFi</source>
        <translation>دستگاه به وای‌فای خانه یا محل کار شما وصل می‌شود</translation>
    </message>
    <message>
        <source>Create Hotspot</source>
        <translation>ایجاد هات‌اسپات</translation>
    </message>
    <message>
        <source>Device creates its own network</source>
        <translation>دستگاه شبکه خودش را می‌سازد</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>رمز عبور</translation>
    </message>
    <message>
        <source>Password must be at least 8 characters</source>
        <translation>رمز عبور باید دست‌کم ۸ نویسه باشد</translation>
    </message>
    <message>
        <source>Network Name</source>
        <translation>نام شبکه</translation>
    </message>
    <message>
        <source>Choose a name for your network</source>
        <translation>برای شبکه خود نامی انتخاب کنید</translation>
    </message>
    <message>
        <source>No password is required for this network</source>
        <translation>این شبکه به رمز عبور نیاز ندارد</translation>
    </message>
    <message>
        <source>Choose a strong password (min 8 chars)</source>
        <translation>یک رمز عبور قوی انتخاب کنید (دست‌کم ۸ نویسه)</translation>
    </message>
    <message>
        <source>Enter the WiFi password</source>
        <translation>رمز وای‌فای را وارد کنید</translation>
    </message>
    <message>
        <source>The Device will create a Wi‑Fi network named &apos;%1&apos;. Connect your phone to this network to access the device.</source>
        <translation>دستگاه یک شبکه Wi‑Fi با نام «%1» می‌سازد. برای دسترسی به دستگاه، تلفن خود را به این شبکه وصل کنید.</translation>
    </message>
    <message>
        <source>your device</source>
        <translation>دستگاه شما</translation>
    </message>
    <message>
        <source>Device will join &apos;%1&apos; network and be accessible through your router.</source>
        <translation>دستگاه به شبکه «%1» می‌پیوندد و از طریق روتر شما در دسترس خواهد بود.</translation>
    </message>
    <message>
        <source>selected network</source>
        <translation>شبکه انتخاب‌شده</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>IP ثابت</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>IP دروازه</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>خطا در پیکربندی ماژول</translation>
    </message>
</context>
<context>
    <name>ModuleSectionV</name>
    <message>
        <source>Open device details</source>
        <translation>باز کردن جزئیات دستگاه</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>خروجی‌ها</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>داده‌ای نیست</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>مکان‌ها</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>پنهان کردن</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>برای به‌روزرسانی باید به شبکه Wi‑Fi محلی دستگاه متصل باشید.</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>به‌روزرسانی نرم‌افزار دستگاه</translation>
    </message>
</context>
<context>
    <name>ModuleSettingsV</name>
    <message>
        <source>The device is unreachable: only Sharing and Device info are available until it is back.</source>
        <translation>دستگاه در دسترس نیست: تا بازگشت آن فقط «اشتراک‌گذاری» و «اطلاعات دستگاه» در دسترس است.</translation>
    </message>
    <message>
        <source>First connect the device to a router/modem</source>
        <translation>ابتدا دستگاه را به روتر/مودم وصل کنید</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>این دستگاه به اینترنت وصل نیست. ابتدا به تنظیمات اتصال اینترنت بروید.</translation>
    </message>
    <message>
        <source>Local password cleared</source>
        <translation>رمز محلی حذف شد</translation>
    </message>
    <message>
        <source>Local password saved</source>
        <translation>رمز محلی ذخیره شد</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>خطا در پیکربندی ماژول</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Local only</source>
        <translation>فقط محلی</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>آنلاین</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>در دسترس نیست</translation>
    </message>
    <message>
        <source>Device settings</source>
        <translation>تنظیمات دستگاه</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>تنظیمات عمومی</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>تنظیمات شبکه</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>ورودی‌ها</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>رویدادها</translation>
    </message>
    <message>
        <source>General</source>
        <translation>عمومی</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>اتصال اینترنت</translation>
    </message>
    <message>
        <source>MQTT settings</source>
        <translation>تنظیمات MQTT</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>سرور Modbus</translation>
    </message>
    <message>
        <source>Local password</source>
        <translation>رمز محلی</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>اشتراک‌گذاری</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Zones &amp; Keyfobs</source>
        <translation>زون‌ها و ریموت‌ها</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>تنظیمات امنیتی</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>کنترلرهای پیشرفته</translation>
    </message>
    <message>
        <source>IR remotes</source>
        <translation>ریموت‌های مادون قرمز</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>سیگنال‌های RF</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>اتوماسیون</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>کاربران سیم‌کارت</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>تنظیم زمان</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>اطلاعات دستگاه</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>به‌روزرسانی</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>دستگاه</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>برای تغییر این تنظیم، به Wi‑Fi محلی دستگاه وصل شوید</translation>
    </message>
</context>
<context>
    <name>ModuleUpdateV</name>
    <message>
        <source>Update</source>
        <translation>به‌روزرسانی</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>نسخه فعلی</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>آخرین نسخه</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>اتصال مستقیم</translation>
    </message>
    <message>
        <source>Downloading latest firmware</source>
        <translation>در حال دریافت آخرین فریم‌ور</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>در حال به‌روزرسانی</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>Server connection error</source>
        <translation>خطا در اتصال به سرور</translation>
    </message>
    <message>
        <source>Update completed successfully</source>
        <translation>به‌روزرسانی با موفقیت انجام شد</translation>
    </message>
    <message>
        <source>Update requires WiFi connection to module</source>
        <translation>برای به‌روزرسانی باید از طریق WiFi به ماژول متصل باشید</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>به‌روزرسانی ناموفق بود</translation>
    </message>
</context>
<context>
    <name>ModuleVM</name>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
</context>
<context>
    <name>NetworkForms</name>
    <message>
        <source>Hide password</source>
        <translation>پنهان کردن رمز</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>نمایش رمز</translation>
    </message>
</context>
<context>
    <name>NetworkRow</name>
    <message>
        <source>Password required</source>
        <translation>رمز عبور لازم است</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>شبکه باز</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>انتخاب‌شده</translation>
    </message>
</context>
<context>
    <name>NetworkScanPanel</name>
    <message>
        <source>Scanning nearby networks…</source>
        <translation>در حال جستجوی شبکه‌های نزدیک…</translation>
    </message>
    <message>
        <source>Scan networks</source>
        <translation>جستجوی شبکه‌ها</translation>
    </message>
    <message>
        <source>Couldn’t scan networks. You can still enter the Wi-Fi name manually.</source>
        <translation>جستجوی شبکه‌ها ممکن نشد. همچنان می‌توانید نام وای‌فای را دستی وارد کنید.</translation>
    </message>
    <message>
        <source>No networks found. Move closer to your router and try again.</source>
        <translation>شبکه‌ای پیدا نشد. به روتر نزدیک‌تر شوید و دوباره امتحان کنید.</translation>
    </message>
</context>
<context>
    <name>NewSupportTicketV</name>
    <message>
        <source>Ask for help</source>
        <translation>درخواست کمک</translation>
    </message>
    <message>
        <source>New conversation</source>
        <translation>گفتگوی جدید</translation>
    </message>
    <message>
        <source>What can we help with?</source>
        <translation>در چه زمینه‌ای می‌توانیم کمک کنیم؟</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>پیام شما به یک درخواست پشتیبانی تبدیل می‌شود که هر زمان بخواهید می‌توانید به آن برگردید.</translation>
    </message>
    <message>
        <source>Type of help</source>
        <translation>نوع کمک</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>دستگاه مرتبط (اختیاری)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>موضوع</translation>
    </message>
    <message>
        <source>For example: Device goes offline every evening</source>
        <translation>برای مثال: دستگاه هر شب آفلاین می‌شود</translation>
    </message>
    <message>
        <source>What happened?</source>
        <translation>چه اتفاقی افتاد؟</translation>
    </message>
    <message>
        <source>Tell us what you expected, what you saw, and what you already tried.</source>
        <translation>بگویید چه انتظاری داشتید، چه دیدید و چه کارهایی را امتحان کرده‌اید.</translation>
    </message>
    <message>
        <source>Retry sends the request as first submitted.</source>
        <translation>تلاش دوباره، درخواست را همان‌طور که بار اول ثبت شد می‌فرستد.</translation>
    </message>
    <message>
        <source>Create support request</source>
        <translation>ثبت درخواست پشتیبانی</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>دستگاهی انتخاب نشده</translation>
    </message>
    <message>
        <source>Please enter a subject</source>
        <translation>لطفاً موضوع را وارد کنید</translation>
    </message>
    <message>
        <source>Please enter a description</source>
        <translation>لطفاً توضیحات را وارد کنید</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>درخواست پشتیبانی ثبت شد</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Open</source>
        <translation>باز کردن</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV</name>
    <message>
        <source>Notification Settings</source>
        <translation>تنظیمات اعلان</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>آژیر هشدار</translation>
    </message>
    <message>
        <source>Alarm Status Change</source>
        <translation>تغییر وضعیت دزدگیر</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>یادآور</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>پیامک</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>تماس</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>The signed-in account has changed. Open this screen again to change its notifications.</source>
        <translation>حساب واردشده تغییر کرده است. برای تغییر اعلان‌های آن، این صفحه را دوباره باز کنید.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV2</name>
    <message>
        <source>Notification Settings</source>
        <translation>تنظیمات اعلان</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>در دسترس نیست</translation>
    </message>
    <message>
        <source>Manage locally</source>
        <translation>مدیریت محلی</translation>
    </message>
    <message>
        <source>Only the device owner can manage this setting.</source>
        <translation>فقط مالک دستگاه می‌تواند این تنظیم را مدیریت کند.</translation>
    </message>
    <message>
        <source>Could not load this setting. Retry.</source>
        <translation>بارگذاری این تنظیم ممکن نشد. دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Toman</source>
        <comment>currency in fa and ar</comment>
        <translation>تومان</translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation>موجودی فعلی</translation>
    </message>
    <message>
        <source>SMS and call alerts of this device are paid from this balance.</source>
        <translation>هشدارهای پیامکی و تماس این دستگاه از این موجودی پرداخت می‌شوند.</translation>
    </message>
    <message>
        <source>Buy SMS and call charge</source>
        <translation>خرید شارژ پیامک و تماس</translation>
    </message>
    <message>
        <source>Alert Rules</source>
        <translation>قوانین هشدار</translation>
    </message>
    <message>
        <source>Cloud notifications</source>
        <translation>اعلان‌های ابری</translation>
    </message>
    <message>
        <source>Direct SIM notifications</source>
        <translation>اعلان‌های مستقیم سیم‌کارت</translation>
    </message>
    <message>
        <source>Members&apos; SMS and call alerts</source>
        <translation>هشدارهای پیامکی و تماس اعضا</translation>
    </message>
    <message>
        <source>No SMS or call alerts</source>
        <translation>بدون هشدار پیامکی یا تماس</translation>
    </message>
    <message>
        <source>SMS: </source>
        <translation>پیامک: </translation>
    </message>
    <message>
        <source> · Call: </source>
        <translation> · تماس: </translation>
    </message>
    <message>
        <source>Choose the alert methods for each event type. Cloud SMS and cloud calls are paid from the device&apos;s SMS/call credit; push notifications are free.</source>
        <translation>روش‌های هشدار را برای هر نوع رویداد انتخاب کنید. پیامک و تماس ابری از اعتبار پیامک و تماس دستگاه پرداخت می‌شوند؛ اعلان‌های فوری رایگان هستند.</translation>
    </message>
</context>
<context>
    <name>NotificationSettingsV2State</name>
    <message>
        <source>Alarm Triggered</source>
        <translation>هشدار فعال شد</translation>
    </message>
    <message>
        <source>Alarm Armed</source>
        <translation>دزدگیر فعال شد</translation>
    </message>
    <message>
        <source>Alarm Disarmed</source>
        <translation>دزدگیر غیرفعال شد</translation>
    </message>
    <message>
        <source>Schedule ran</source>
        <translation>برنامه اجرا شد</translation>
    </message>
    <message>
        <source>Schedule Recovered</source>
        <translation>برنامه پس از قطع برق بازیابی شد</translation>
    </message>
    <message>
        <source>If-Then rule ran</source>
        <translation>قانون اگر-آنگاه اجرا شد</translation>
    </message>
    <message>
        <source>Push Notification</source>
        <translation>اعلان فوری</translation>
    </message>
    <message>
        <source>Instant alerts to your phone</source>
        <translation>هشدار فوری روی تلفن شما</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>پیامک ابری</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>پیامک از طریق سرور ابری (از اعتبار کم می‌کند)</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>تماس ابری</translation>
    </message>
    <message>
        <source>Voice call via cloud server (uses credit)</source>
        <translation>تماس صوتی از طریق سرور ابری (از اعتبار کم می‌کند)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>پیامک</translation>
    </message>
    <message>
        <source>Direct SMS via the device SIM.</source>
        <translation>پیامک مستقیم با سیم‌کارت دستگاه.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>تماس</translation>
    </message>
    <message>
        <source>Direct call via the device SIM.</source>
        <translation>تماس مستقیم با سیم‌کارت دستگاه.</translation>
    </message>
    <message>
        <source>Loading settings…</source>
        <translation>در حال بارگذاری تنظیمات…</translation>
    </message>
    <message>
        <source>Unavailable. Check the connection and retry.</source>
        <translation>در دسترس نیست. اتصال را بررسی کنید و دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Connect locally to manage this setting.</source>
        <translation>برای مدیریت این تنظیم به‌صورت محلی متصل شوید.</translation>
    </message>
    <message>
        <source>Only the device owner can manage this setting.</source>
        <translation>فقط مالک دستگاه می‌تواند این تنظیم را مدیریت کند.</translation>
    </message>
    <message>
        <source>Could not load this setting. Retry.</source>
        <translation>بارگذاری این تنظیم ممکن نشد. دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>No route is currently available.</source>
        <translation>در حال حاضر مسیری در دسترس نیست.</translation>
    </message>
    <message>
        <source>Cloud notification settings are unavailable. Reload and try again.</source>
        <translation>تنظیمات اعلان ابری در دسترس نیست. دوباره بارگذاری و تلاش کنید.</translation>
    </message>
    <message>
        <source>Direct SIM settings are not loaded. Reload and try again.</source>
        <translation>تنظیمات مستقیم سیم‌کارت بارگذاری نشده است. دوباره بارگذاری و تلاش کنید.</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>برای تغییر این تنظیم، به وای‌فای محلی دستگاه وصل شوید</translation>
    </message>
    <message>
        <source>Direct SIM settings are currently unavailable.</source>
        <translation>تنظیمات مستقیم سیم‌کارت در حال حاضر در دسترس نیست.</translation>
    </message>
    <message>
        <source>Some changes may have been applied. Settings were reloaded; review them before trying again.</source>
        <translation>ممکن است برخی تغییرات اعمال شده باشند. تنظیمات دوباره بارگذاری شد؛ پیش از تلاش دوباره آن‌ها را بررسی کنید.</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطا در ذخیره تغییرات</translation>
    </message>
</context>
<context>
    <name>NotificationsV</name>
    <message>
        <source>Mark all read</source>
        <translation>همه خوانده شد</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>بیشتر</translation>
    </message>
    <message>
        <source>You&apos;re all caught up</source>
        <translation>همه را دیده‌اید</translation>
    </message>
    <message>
        <source>Device, support, and account updates will appear here.</source>
        <translation>به‌روزرسانی‌های دستگاه، پشتیبانی و حساب اینجا نمایش داده می‌شوند.</translation>
    </message>
</context>
<context>
    <name>PendingEnrollmentPanel</name>
    <message>
        <source>Automatic setup could not be saved or restored. Reconnect to the device locally and retry from Internet connection settings.</source>
        <translation>راه‌اندازی خودکار ذخیره یا بازیابی نشد. به‌صورت محلی به دستگاه وصل شوید و از تنظیمات اتصال اینترنت دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
</context>
<context>
    <name>PhoneDigits</name>
    <message>
        <source>A phone number is empty. Enter its digits or remove it.</source>
        <translation>یک شماره تلفن خالی است. ارقام آن را وارد کنید یا آن را حذف کنید.</translation>
    </message>
    <message>
        <source>The phone number &quot;%1&quot; has no digits. Enter its digits or remove it.</source>
        <translation>شماره تلفن «%1» هیچ رقمی ندارد. ارقام آن را وارد کنید یا آن را حذف کنید.</translation>
    </message>
</context>
<context>
    <name>PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>جستجو</translation>
    </message>
</context>
<context>
    <name>PinCodeVerificationV</name>
    <message>
        <source>Incorrect second password. The SMS code was accepted, but the account password did not match.</source>
        <translation>رمز دوم نادرست است. کد پیامکی پذیرفته شد، اما رمز حساب مطابقت نداشت.</translation>
    </message>
    <message>
        <source>The code must be a number.</source>
        <translation>کد باید عدد باشد.</translation>
    </message>
    <message>
        <source>Second password required</source>
        <translation>رمز دوم لازم است</translation>
    </message>
    <message>
        <source>SMS code accepted. This account also has a second password set for extra protection.</source>
        <translation>کد پیامکی پذیرفته شد. این حساب برای امنیت بیشتر یک رمز دوم نیز دارد.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>رمز عبور</translation>
    </message>
    <message>
        <source>Enter second password</source>
        <translation>رمز دوم را وارد کنید</translation>
    </message>
    <message>
        <source>Password is required for this account</source>
        <translation>برای این حساب رمز عبور لازم است</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Verify Phone Number</source>
        <translation>تأیید شماره تلفن</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>کد تأیید را وارد کنید</translation>
    </message>
    <message>
        <source>We sent the verification code to </source>
        <translation>کد تأیید را فرستادیم به </translation>
    </message>
    <message>
        <source>Please enter the correct verification code</source>
        <translation>لطفاً کد تأیید درست را وارد کنید</translation>
    </message>
    <message>
        <source>Resend verification code</source>
        <translation>ارسال دوبارهٔ کد تأیید</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>پشتیبانی</translation>
    </message>
</context>
<context>
    <name>PrivacyOptionsSheet</name>
    <message>
        <source>Privacy</source>
        <translation>حریم خصوصی</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سیاست حریم خصوصی</translation>
    </message>
    <message>
        <source>Privacy Choices</source>
        <translation>انتخاب‌های حریم خصوصی</translation>
    </message>
</context>
<context>
    <name>PullToRefresh</name>
    <message>
        <source>Refresh</source>
        <translation>بازخوانی</translation>
    </message>
</context>
<context>
    <name>QELvoAlignV</name>
    <message>
        <source>Align the sensor</source>
        <translation>تنظیم جهت سنسور</translation>
    </message>
    <message>
        <source>Tilt the sensor slowly forward and back. Stop where the quality is highest.</source>
        <translation>سنسور را آرام به جلو و عقب کج کنید. جایی که کیفیت بیشترین است بایستید.</translation>
    </message>
    <message>
        <source>Then tilt it slowly left and right. Stop at the highest quality again and fix it there.</source>
        <translation>سپس آرام به چپ و راست کج کنید. دوباره در بیشترین کیفیت بایستید و همان‌جا محکمش کنید.</translation>
    </message>
    <message>
        <source>Move in small steps and wait about two seconds at each one: the quality follows a moment later.</source>
        <translation>در گام‌های کوچک حرکت دهید و در هر گام حدود دو ثانیه صبر کنید: کیفیت کمی بعد به‌روز می‌شود.</translation>
    </message>
</context>
<context>
    <name>QELvoInstallGuideV</name>
    <message>
        <source>Try it before you install</source>
        <translation>پیش از نصب امتحانش کنید</translation>
    </message>
    <message>
        <source>+Power the device and point the sensor at a wall or the floor about half of its range away, for example 50 cm for a 1 m sensor.
+Check that the distance shown makes sense.
+Move the sensor and watch the distance and quality change, so you know how it behaves before it is on the tank.</source>
        <translation>+دستگاه را روشن کنید و سنسور را به سمت دیوار یا زمین در فاصله‌ای حدود نصف برد آن بگیرید، مثلاً ۵۰ سانتی‌متر برای سنسور ۱ متری.
+بررسی کنید فاصلهٔ نمایش‌داده‌شده منطقی باشد.
+سنسور را جابه‌جا کنید و تغییر فاصله و کیفیت را ببینید تا پیش از نصب روی مخزن با رفتارش آشنا شوید.</translation>
    </message>
    <message>
        <source>half the range</source>
        <translation>نصف برد</translation>
    </message>
    <message>
        <source>Choose the right spot</source>
        <translation>جای مناسب را انتخاب کنید</translation>
    </message>
    <message>
        <source>+Mount it where the beam reaches the liquid freely (1).
-Not above the inlet stream (2).
-Not near ladders, pipes, mixers, foam or the tank wall.
-Never put two ultrasonic sensors in one tank.</source>
        <translation>+آن را جایی نصب کنید که پرتو آزادانه به مایع برسد (۱).
-نه بالای جریان ورودی (۲).
-نه نزدیک نردبان، لوله، همزن، کف یا دیوارهٔ مخزن.
-هرگز دو سنسور فراصوت را در یک مخزن نگذارید.</translation>
    </message>
    <message>
        <source>Mount it straight and secure</source>
        <translation>صاف و محکم نصبش کنید</translation>
    </message>
    <message>
        <source>+Mount it level, pointing straight down at the liquid.
+Tighten the connector by hand only, never with a wrench or pliers.
+Clamp the cable with some slack so it is never under tension.
!The best time to mount it is when the tank is fairly low, so the alignment covers every level.</source>
        <translation>+آن را تراز و رو به پایین، مستقیم به سمت مایع نصب کنید.
+اتصال را فقط با دست سفت کنید، هرگز با آچار یا انبردست.
+کابل را با کمی شلی ببندید تا هرگز کشیده نشود.
!بهترین زمان نصب وقتی است که مخزن نسبتاً خالی است تا تنظیم جهت همهٔ سطوح را پوشش دهد.</translation>
    </message>
    <message>
        <source>Keep the display dry</source>
        <translation>نمایشگر را خشک نگه دارید</translation>
    </message>
    <message>
        <source>+Install the display under cover, in an enclosure, in a dry and ventilated place.
-If the display is not waterproof, never leave it in the rain.
+Use the supplied power adapter.
Optional, only if you use the relay output: leave 220 V wiring to an electrician.</source>
        <translation>+نمایشگر را زیر سقف، داخل جعبه، در جای خشک و دارای تهویه نصب کنید.
-اگر نمایشگر ضدآب نیست، هرگز آن را زیر باران رها نکنید.
+از آداپتور برق همراه دستگاه استفاده کنید.
اختیاری، فقط اگر از خروجی رله استفاده می‌کنید: سیم‌کشی ۲۲۰ ولت را به برق‌کار بسپارید.</translation>
    </message>
    <message>
        <source>Enter the tank distances</source>
        <translation>فاصله‌های مخزن را وارد کنید</translation>
    </message>
    <message>
        <source>F: from the sensor to the liquid when the tank is full.
E: from the sensor to the liquid when the tank is empty.
+F must be smaller than E. Enter both in meters in the sensor settings.
Example: the sensor is 30 cm above the full level and the tank is 2 m deep, so F = 0.30 and E = 2.30.</source>
        <translation>F: از سنسور تا مایع وقتی مخزن پر است.
E: از سنسور تا مایع وقتی مخزن خالی است.
+F باید از E کوچک‌تر باشد. هر دو را به متر در تنظیمات سنسور وارد کنید.
مثال: سنسور ۳۰ سانتی‌متر بالای سطح پر است و عمق مخزن ۲ متر است، پس F = ۰٫۳۰ و E = ۲٫۳۰.</translation>
    </message>
    <message>
        <source>Installation guide</source>
        <translation>راهنمای نصب</translation>
    </message>
    <message>
        <source>Start live check</source>
        <translation>شروع بررسی زنده</translation>
    </message>
</context>
<context>
    <name>QELvoInstallV</name>
    <message>
        <source>The reading stays fixed: an obstacle is reflecting the beam. Clear the path or move the sensor.</source>
        <translation>عدد ثابت می‌ماند: مانعی پرتو را بازتاب می‌دهد. مسیر را باز کنید یا سنسور را جابه‌جا کنید.</translation>
    </message>
    <message>
        <source>The reading drops out now and then (E4, no echo): foam, turbulence or the sensor not pointing straight down. Move it to a calmer spot and realign it.</source>
        <translation>عدد گاهی قطع می‌شود (E4، بدون پژواک): کف، تلاطم یا سنسوری که مستقیم رو به پایین نیست. آن را به جای آرام‌تری ببرید و دوباره تنظیم کنید.</translation>
    </message>
    <message>
        <source>Installation check</source>
        <translation>بررسی نصب</translation>
    </message>
    <message>
        <source>Installation steps</source>
        <translation>مراحل نصب</translation>
    </message>
    <message>
        <source>Report an installation problem</source>
        <translation>گزارش مشکل نصب</translation>
    </message>
    <message>
        <source>Distance to the liquid</source>
        <translation>فاصله تا مایع</translation>
    </message>
    <message>
        <source>Tilt slowly forward and back, then left and right, and stop where the quality is highest.</source>
        <translation>آرام به جلو و عقب، سپس به چپ و راست کج کنید و جایی که کیفیت بیشترین است بایستید.</translation>
    </message>
    <message>
        <source>How to align</source>
        <translation>نحوهٔ تنظیم جهت</translation>
    </message>
    <message>
        <source>Stability (30 s)</source>
        <translation>پایداری (۳۰ ثانیه)</translation>
    </message>
    <message>
        <source>Live readings from the LoRa node stopped after 10 minutes to keep the radio free for the other devices.</source>
        <translation>خوانش‌های زنده از گرهٔ LoRa پس از ۱۰ دقیقه متوقف شد تا رادیو برای دستگاه‌های دیگر آزاد بماند.</translation>
    </message>
    <message>
        <source>Keep live readings</source>
        <translation>ادامهٔ خوانش زنده</translation>
    </message>
    <message>
        <source>This base&apos;s firmware gets readings from the LoRa node only when the level changes, or about once a minute. Update the base&apos;s firmware for live readings while you install.</source>
        <translation>میان‌افزار این پایه فقط وقتی سطح تغییر کند یا حدود هر یک دقیقه یک بار از گرهٔ LoRa خوانش می‌گیرد. برای خوانش زنده هنگام نصب، میان‌افزار پایه را به‌روز کنید.</translation>
    </message>
    <message>
        <source>The tank is fairly full now. That is fine; when the level is low, open this page once more and fine-tune the alignment if the quality is lower.</source>
        <translation>مخزن اکنون نسبتاً پر است. اشکالی ندارد؛ وقتی سطح پایین بود، این صفحه را دوباره باز کنید و اگر کیفیت کمتر بود، جهت را دقیق‌تر تنظیم کنید.</translation>
    </message>
    <message>
        <source>Does this match the real distance from the sensor to the liquid? If not, the sensor is seeing something else.</source>
        <translation>آیا این با فاصلهٔ واقعی سنسور تا مایع می‌خواند؟ اگر نه، سنسور چیز دیگری را می‌بیند.</translation>
    </message>
    <message>
        <source>Reading looks wrong?</source>
        <translation>عدد اشتباه به نظر می‌رسد؟</translation>
    </message>
    <message>
        <source>Tap F or E to change them</source>
        <translation>برای تغییر، روی F یا E بزنید</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>بررسی‌ها</translation>
    </message>
    <message>
        <source>No problems found.</source>
        <translation>مشکلی پیدا نشد.</translation>
    </message>
    <message>
        <source>Back to sensor settings</source>
        <translation>بازگشت به تنظیمات سنسور</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>جدول تبدیل</translation>
    </message>
    <message>
        <source>The level comes from the lookup table. Edit its points in the sensor settings.</source>
        <translation>سطح از جدول تبدیل می‌آید. نقطه‌های آن را در تنظیمات سنسور ویرایش کنید.</translation>
    </message>
    <message>
        <source>Common problems</source>
        <translation>مشکلات رایج</translation>
    </message>
    <message>
        <source>Enter a distance in meters.</source>
        <translation>یک فاصله به متر وارد کنید.</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>فاصله در حالت پر باید از فاصله در حالت خالی کوچک‌تر باشد.</translation>
    </message>
    <message>
        <source>From the sensor to the liquid when the tank is full.</source>
        <translation>از سنسور تا مایع وقتی مخزن پر است.</translation>
    </message>
    <message>
        <source>From the sensor to the tank bottom, where the liquid is when the tank is empty.</source>
        <translation>از سنسور تا کف مخزن، جایی که مایع در مخزن خالی است.</translation>
    </message>
    <message>
        <source>F: full (m)</source>
        <translation>F: پر (متر)</translation>
    </message>
    <message>
        <source>E: empty (m)</source>
        <translation>E: خالی (متر)</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
    <message>
        <source>The device is connected and sending readings.</source>
        <translation>دستگاه وصل است و خوانش می‌فرستد.</translation>
    </message>
    <message>
        <source>Collecting readings: %1 s left. Keep this page open.</source>
        <translation>در حال جمع‌آوری خوانش‌ها: %1 ثانیه مانده. این صفحه را باز نگه دارید.</translation>
    </message>
    <message>
        <source>30 seconds of readings collected.</source>
        <translation>۳۰ ثانیه خوانش جمع شد.</translation>
    </message>
    <message>
        <source>The sensor is mounted where it will stay, pointing at the liquid.</source>
        <translation>سنسور در جای نهایی‌اش و رو به مایع نصب شده است.</translation>
    </message>
    <message>
        <source>I compared the distance shown with the real distance to the liquid.</source>
        <translation>فاصلهٔ نمایش‌داده‌شده را با فاصلهٔ واقعی تا مایع مقایسه کردم.</translation>
    </message>
    <message>
        <source>The device is powered on and its display is on.</source>
        <translation>دستگاه روشن است و نمایشگرش روشن است.</translation>
    </message>
    <message>
        <source>Before you report</source>
        <translation>پیش از گزارش</translation>
    </message>
    <message>
        <source>Most installation problems are one of these:</source>
        <translation>بیشتر مشکلات نصب یکی از این‌هاست:</translation>
    </message>
    <message>
        <source>So support can help you quickly, collect good data first:</source>
        <translation>برای اینکه پشتیبانی سریع کمک کند، ابتدا دادهٔ خوب جمع کنید:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Continue to report</source>
        <translation>ادامه به گزارش</translation>
    </message>
    <message>
        <source>Level meter installation problem</source>
        <translation>مشکل نصب سطح‌سنج</translation>
    </message>
</context>
<context>
    <name>QELvoSettingsV</name>
    <message>
        <source>Cubic</source>
        <translation>مکعبی</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>استوانه عمودی</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>استوانه افقی</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>جدول تبدیل</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Sensor settings</source>
        <translation>تنظیمات سنسور</translation>
    </message>
    <message>
        <source>Installation guide and check</source>
        <translation>راهنمای نصب و بررسی</translation>
    </message>
    <message>
        <source>Reservoir sensor</source>
        <translation>سنسور مخزن</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>نوع مخزن</translation>
    </message>
    <message>
        <source>Distance when full (meters)</source>
        <translation>فاصله در حالت پر (متر)</translation>
    </message>
    <message>
        <source>Distance when empty (meters)</source>
        <translation>فاصله در حالت خالی (متر)</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>حجم مخزن (لیتر)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Enter a number of zero or more.</source>
        <translation>عددی صفر یا بیشتر وارد کنید.</translation>
    </message>
    <message>
        <source>Add at least two points with unique distances in metres and percentages from 0 to 100.</source>
        <translation>دست‌کم دو نقطه با فاصله‌های تکراری‌نشده به متر و درصدهای ۰ تا ۱۰۰ اضافه کنید.</translation>
    </message>
    <message>
        <source>The distance when full must be smaller than the distance when empty.</source>
        <translation>فاصله در حالت پر باید از فاصله در حالت خالی کمتر باشد.</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
</context>
<context>
    <name>QelvoFindingTexts</name>
    <message>
        <source>The device is not connected, so these readings are not live.</source>
        <translation>دستگاه متصل نیست، بنابراین این خوانش‌ها زنده نیستند.</translation>
    </message>
    <message>
        <source>Sensor not connected. Check the sensor cable and its connector.</source>
        <translation>سنسور متصل نیست. کابل سنسور و کانکتور آن را بررسی کنید.</translation>
    </message>
    <message>
        <source>Sensor error. Check the sensor cable; if the error stays, contact support.</source>
        <translation>خطای سنسور. کابل سنسور را بررسی کنید؛ اگر خطا برطرف نشد، با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>No echo. Mount the sensor perpendicular to the surface and clear the beam path; foam or turbulence can also absorb the echo.</source>
        <translation>پژواکی دریافت نشد. سنسور را عمود بر سطح نصب کنید و مسیر پرتو را باز کنید؛ کف یا تلاطم هم می‌تواند پژواک را جذب کند.</translation>
    </message>
    <message>
        <source>Full and empty distances are not set. Tap F and E in the picture to set them.</source>
        <translation>فاصله‌های پر و خالی تنظیم نشده‌اند. برای تنظیم، روی F و E در تصویر بزنید.</translation>
    </message>
    <message>
        <source>Full distance must be smaller than empty distance. They look swapped; tap F or E in the picture to correct them.</source>
        <translation>فاصلهٔ پر باید از فاصلهٔ خالی کمتر باشد. به نظر جابه‌جا شده‌اند؛ برای اصلاح، روی F یا E در تصویر بزنید.</translation>
    </message>
    <message>
        <source>The reading is above the full level. A ladder, pipe or the tank edge in the beam may be reflecting, or the full distance is wrong.</source>
        <translation>خوانش بالاتر از سطح پر است. ممکن است نردبان، لوله یا لبهٔ مخزن در مسیر پرتو بازتاب دهد، یا فاصلهٔ پر اشتباه باشد.</translation>
    </message>
    <message>
        <source>The reading is beyond the empty distance. Check E in the picture.</source>
        <translation>خوانش فراتر از فاصلهٔ خالی است. E را در تصویر بررسی کنید.</translation>
    </message>
    <message>
        <source>Weak echo. Check that the sensor is perpendicular to the surface and away from walls, pipes and foam.</source>
        <translation>پژواک ضعیف است. بررسی کنید سنسور عمود بر سطح و دور از دیواره‌ها، لوله‌ها و کف باشد.</translation>
    </message>
    <message>
        <source>The reading moves %1 cm. If the liquid is still, move the sensor away from the inlet stream, foam and walls.</source>
        <translation>خوانش ⁦%1 cm⁩ نوسان دارد. اگر مایع ساکن است، سنسور را از جریان ورودی، کف و دیواره‌ها دور کنید.</translation>
    </message>
</context>
<context>
    <name>QelvoSignalQuality</name>
    <message>
        <source>Low</source>
        <translation>ضعیف</translation>
    </message>
    <message>
        <source>Fair</source>
        <translation>متوسط</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>خوب</translation>
    </message>
    <message>
        <source>Signal quality</source>
        <translation>کیفیت سیگنال</translation>
    </message>
</context>
<context>
    <name>RFCodeWaitingBanner</name>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Waiting to receive code from sensor</source>
        <translation>در انتظار دریافت کد از سنسور</translation>
    </message>
    <message>
        <source>Press a button on your sensor or remote to detect it</source>
        <translation>یک دکمه روی سنسور یا ریموت خود فشار دهید تا شناسایی شود</translation>
    </message>
</context>
<context>
    <name>RFConnectionErrorBanner</name>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Module connection error. Make sure you&apos;re connected to the same WiFi network as the module.</source>
        <translation>خطای اتصال به ماژول. مطمئن شوید به همان شبکه وای‌فای ماژول متصل هستید.</translation>
    </message>
</context>
<context>
    <name>RFSensorCard</name>
    <message>
        <source>Unnamed</source>
        <translation>بدون نام</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>تعریف نشده</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
    <message>
        <source>Zone: %1</source>
        <translation>زون: %1</translation>
    </message>
    <message>
        <source>Command: %1</source>
        <translation>فرمان: %1</translation>
    </message>
    <message>
        <source>Code: %1</source>
        <translation>کد: %1</translation>
    </message>
</context>
<context>
    <name>RFSensorEditV</name>
    <message>
        <source>Sensor is disabled and will not trigger alarms</source>
        <translation>سنسور غیرفعال است و هشدار نمی‌دهد</translation>
    </message>
    <message>
        <source>For doors and windows. Active in all armed modes</source>
        <translation>برای درها و پنجره‌ها. در همه حالت‌های مسلح فعال است</translation>
    </message>
    <message>
        <source>Bypassed in Stay mode</source>
        <translation>در حالت حضور نادیده گرفته می‌شود</translation>
    </message>
    <message>
        <source>Always active (24h fire)</source>
        <translation>همیشه فعال (آتش ۲۴ ساعته)</translation>
    </message>
    <message>
        <source>Always active (24h panic). Siren is off by default</source>
        <translation>همیشه فعال (اضطراری ۲۴ ساعته). آژیر به طور پیش‌فرض خاموش است</translation>
    </message>
    <message>
        <source>Always active (24h flood)</source>
        <translation>همیشه فعال (آب‌گرفتگی ۲۴ ساعته)</translation>
    </message>
    <message>
        <source>Always active (24h tamper)</source>
        <translation>همیشه فعال (دستکاری ۲۴ ساعته)</translation>
    </message>
    <message>
        <source>Arm in Away mode</source>
        <translation>مسلح در حالت بیرون</translation>
    </message>
    <message>
        <source>Arm in Stay mode</source>
        <translation>مسلح در حالت حضور</translation>
    </message>
    <message>
        <source>Disarm the security system</source>
        <translation>غیرمسلح کردن سیستم امنیتی</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Edit Command</source>
        <translation>ویرایش فرمان</translation>
    </message>
    <message>
        <source>Edit Sensor</source>
        <translation>ویرایش سنسور</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
    <message>
        <source>Command Name</source>
        <translation>نام فرمان</translation>
    </message>
    <message>
        <source>Sensor Name</source>
        <translation>نام سنسور</translation>
    </message>
    <message>
        <source>e.g. Main Remote, Bedroom</source>
        <translation>مثلاً ریموت اصلی، اتاق خواب</translation>
    </message>
    <message>
        <source>e.g. Front Door, Living Room</source>
        <translation>مثلاً درب ورودی، پذیرایی</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>زون</translation>
    </message>
    <message>
        <source>Choose when this sensor should trigger an alarm</source>
        <translation>انتخاب کنید این سنسور چه زمانی هشدار دهد</translation>
    </message>
    <message>
        <source>Siren</source>
        <translation>آژیر</translation>
    </message>
    <message>
        <source>Enable siren for this zone</source>
        <translation>فعال‌سازی آژیر برای این زون</translation>
    </message>
    <message>
        <source>Chime</source>
        <translation>زنگ</translation>
    </message>
    <message>
        <source>Play chime when the zone triggers</source>
        <translation>پخش زنگ هنگام فعال شدن زون</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>فرمان به سیستم امنیتی</translation>
    </message>
    <message>
        <source>Choose what action this button will perform</source>
        <translation>انتخاب کنید این دکمه چه کاری انجام دهد</translation>
    </message>
    <message>
        <source>Name cannot be empty</source>
        <translation>نام نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Name must be at most %1 characters</source>
        <translation>نام حداکثر می‌تواند %1 نویسه باشد</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>لطفاً فیلدهای لازم را پر کنید</translation>
    </message>
    <message>
        <source>Zone cannot be empty</source>
        <translation>زون نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Command cannot be empty</source>
        <translation>فرمان نمی‌تواند خالی باشد</translation>
    </message>
</context>
<context>
    <name>RFSensorsEmptyState</name>
    <message>
        <source>You haven&apos;t added any sensors yet</source>
        <translation>هنوز هیچ سنسوری اضافه نکرده‌اید</translation>
    </message>
    <message>
        <source>Add sensors and remotes to configure your alarm system</source>
        <translation>برای پیکربندی سیستم هشدار، سنسور و ریموت اضافه کنید</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>افزودن سنسور</translation>
    </message>
</context>
<context>
    <name>RFSensorsV</name>
    <message>
        <source>Security Zones &amp; Keyfobs</source>
        <translation>زون‌ها و ریموت‌های امنیتی</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>افزودن سنسور</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>بی‌سیم</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>سیمی</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>ریموت</translation>
    </message>
    <message>
        <source>Connect to the module on the local network to add a wireless sensor or remote.</source>
        <translation>برای افزودن سنسور بی‌سیم یا ریموت، در شبکه محلی به ماژول متصل شوید.</translation>
    </message>
    <message>
        <source>This sensor was previously added with the name</source>
        <translation>این سنسور قبلاً با این نام اضافه شده است:</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>سنسور پیدا نشد</translation>
    </message>
    <message>
        <source>Delete sensor?</source>
        <translation>سنسور حذف شود؟</translation>
    </message>
</context>
<context>
    <name>RFSignalsV</name>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>RF Code</source>
        <translation>کد RF</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>کد</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>دستگاه</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>RF code is required</source>
        <translation>کد RF الزامی است</translation>
    </message>
    <message>
        <source>RF Signals</source>
        <translation>سیگنال‌های RF</translation>
    </message>
    <message>
        <source>Received just now</source>
        <translation>همین الان دریافت شد</translation>
    </message>
    <message>
        <source>Received %1s ago</source>
        <translation>%1 ثانیه پیش دریافت شد</translation>
    </message>
    <message>
        <source>Received %1m ago</source>
        <translation>%1 دقیقه پیش دریافت شد</translation>
    </message>
    <message>
        <source>Received %1h ago</source>
        <translation>%1 ساعت پیش دریافت شد</translation>
    </message>
    <message>
        <source>Received %1d ago</source>
        <translation>%1 روز پیش دریافت شد</translation>
    </message>
    <message>
        <source>No RF code received yet</source>
        <translation>هنوز کد RF دریافت نشده است</translation>
    </message>
    <message>
        <source>Code %1</source>
        <translation>کد %1</translation>
    </message>
    <message>
        <source>RF code sent</source>
        <translation>کد RF ارسال شد</translation>
    </message>
    <message>
        <source>RF transmitter busy, try again</source>
        <translation>فرستنده RF مشغول است، دوباره تلاش کنید</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
    <message>
        <source>RF code already saved as %1</source>
        <translation>کد RF قبلاً با نام %1 ذخیره شده است</translation>
    </message>
    <message>
        <source>RF code saved</source>
        <translation>کد RF ذخیره شد</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>%1 حذف شود؟</translation>
    </message>
    <message>
        <source>RF code deleted</source>
        <translation>کد RF حذف شد</translation>
    </message>
    <message>
        <source>RF receiver is not configured</source>
        <translation>گیرنده RF پیکربندی نشده است</translation>
    </message>
    <message>
        <source>Last RF</source>
        <translation>آخرین RF</translation>
    </message>
    <message>
        <source>No capture</source>
        <translation>دریافتی نیست</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>ذخیره شده با نام %1</translation>
    </message>
    <message>
        <source>Save last</source>
        <translation>ذخیره آخرین</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>No RF codes saved. Receive a code and save it.</source>
        <translation>هیچ کد RF ذخیره نشده است. یک کد دریافت و ذخیره کنید.</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>ارسال کد RF</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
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
        <translation>خروجی</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message>
        <source>just now</source>
        <translation>همین حالا</translation>
    </message>
    <message numerus="yes">
        <source>%Ln minute ago</source>
        <translation>
            <numerusform>%Ln دقیقه پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln minutes ago</source>
        <translation>
            <numerusform>%Ln دقیقه پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hour ago</source>
        <translation>
            <numerusform>%Ln ساعت پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hours ago</source>
        <translation>
            <numerusform>%Ln ساعت پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln day ago</source>
        <translation>
            <numerusform>%Ln روز پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln days ago</source>
        <translation>
            <numerusform>%Ln روز پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln month ago</source>
        <translation>
            <numerusform>%Ln ماه پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln months ago</source>
        <translation>
            <numerusform>%Ln ماه پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln year ago</source>
        <translation>
            <numerusform>%Ln سال پیش</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln years ago</source>
        <translation>
            <numerusform>%Ln سال پیش</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RelayStartupState</name>
    <message>
        <source>Turn Off</source>
        <translation>خاموش شود</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>روشن شود</translation>
    </message>
    <message>
        <source>Keep last state</source>
        <translation>حفظ آخرین وضعیت</translation>
    </message>
</context>
<context>
    <name>ReorderableColumn</name>
    <message>
        <source>Drag to reorder</source>
        <translation>برای تغییر ترتیب بکشید</translation>
    </message>
</context>
<context>
    <name>RestService</name>
    <message>
        <source>Failed to set time</source>
        <translation>تنظیم زمان انجام نشد</translation>
    </message>
</context>
<context>
    <name>RfCodePicker</name>
    <message>
        <source>RF Code</source>
        <translation>کد RF</translation>
    </message>
    <message>
        <source>Select RF code</source>
        <translation>انتخاب کد RF</translation>
    </message>
    <message>
        <source>No RF codes saved. Receive a code and save it.</source>
        <translation>هیچ کد RF ذخیره نشده است. یک کد دریافت و ذخیره کنید.</translation>
    </message>
</context>
<context>
    <name>SSRemoteAction</name>
    <message>
        <source>None</source>
        <translation>هیچ</translation>
    </message>
    <message>
        <source>Disarm</source>
        <translation>غیرفعال‌سازی</translation>
    </message>
    <message>
        <source>Arm Stay</source>
        <translation>فعال‌سازی در خانه</translation>
    </message>
    <message>
        <source>Arm Away</source>
        <translation>فعال‌سازی بیرون از خانه</translation>
    </message>
</context>
<context>
    <name>SSRuntimeState</name>
    <message>
        <source>Trouble</source>
        <translation>اشکال</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>آژیر</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>عادی</translation>
    </message>
</context>
<context>
    <name>SSSensor</name>
    <message>
        <source>Unnamed</source>
        <translation>بدون نام</translation>
    </message>
</context>
<context>
    <name>SSSensorType</name>
    <message>
        <source>Wired</source>
        <translation>سیمی</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>بی‌سیم</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>ریموت</translation>
    </message>
    <message>
        <source>Connected via cable to the module input</source>
        <translation>با کابل به ورودی ماژول وصل است</translation>
    </message>
    <message>
        <source>RF wireless sensor (433MHz)</source>
        <translation>حسگر بی‌سیم RF (433MHz)</translation>
    </message>
    <message>
        <source>RF remote control for arming/disarming</source>
        <translation>ریموت RF برای فعال و غیرفعال کردن دزدگیر</translation>
    </message>
</context>
<context>
    <name>SSSensorZone</name>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>محیطی</translation>
    </message>
    <message>
        <source>Interior</source>
        <translation>داخلی</translation>
    </message>
    <message>
        <source>Fire 24h</source>
        <translation>آتش ۲۴ ساعته</translation>
    </message>
    <message>
        <source>Panic 24h</source>
        <translation>اضطراری ۲۴ ساعته</translation>
    </message>
    <message>
        <source>Water/Flood 24h</source>
        <translation>آب/سیل ۲۴ ساعته</translation>
    </message>
    <message>
        <source>Tamper 24h</source>
        <translation>دستکاری ۲۴ ساعته</translation>
    </message>
</context>
<context>
    <name>SSSettingsV</name>
    <message>
        <source>Security settings</source>
        <translation>تنظیمات امنیتی</translation>
    </message>
    <message>
        <source>Error getting information</source>
        <translation>خطا در دریافت اطلاعات</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
    </message>
    <message>
        <source>Enter a whole number from 0 to 65535</source>
        <translation>یک عدد صحیح از ۰ تا ۶۵۵۳۵ وارد کنید</translation>
    </message>
    <message>
        <source>Alarm Duration (Seconds)</source>
        <translation>مدت آژیر (ثانیه)</translation>
    </message>
    <message>
        <source>Same sensor notification timeout (Seconds)</source>
        <translation>فاصله اعلان دوباره همان سنسور (ثانیه)</translation>
    </message>
    <message>
        <source>Sound the siren on a trigger</source>
        <translation>به صدا درآمدن آژیر هنگام تحریک</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>تنظیمات هشدار</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Error setting module</source>
        <translation>خطا در تنظیم ماژول</translation>
    </message>
</context>
<context>
    <name>SSState</name>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>بیرون از خانه</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>در خانه</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>شب</translation>
    </message>
</context>
<context>
    <name>SampleDevicesToggle</name>
    <message>
        <source>Show sample devices</source>
        <translation>نمایش دستگاه‌های نمونه</translation>
    </message>
    <message>
        <source>Optional simulated devices for exploring the app. Real devices always receive real commands.</source>
        <translation>دستگاه‌های شبیه‌سازی‌شده اختیاری برای آشنایی با برنامه. دستگاه‌های واقعی همیشه فرمان واقعی دریافت می‌کنند.</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطا در ذخیره تغییرات</translation>
    </message>
</context>
<context>
    <name>SaveAction</name>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>SceneEditV</name>
    <message>
        <source>New Scene</source>
        <translation>سناریوی جدید</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>بدون نام</translation>
    </message>
    <message>
        <source>Scene Name</source>
        <translation>نام سناریو</translation>
    </message>
    <message>
        <source>Scene Outputs</source>
        <translation>خروجی‌های سناریو</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>هنوز خروجی‌ای اضافه نشده است</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>افزودن خروجی</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>ارسال کد IR</translation>
    </message>
    <message>
        <source>Send RF code</source>
        <translation>ارسال کد RF</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>No more outputs available</source>
        <translation>خروجی دیگری در دسترس نیست</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>انتخاب خروجی</translation>
    </message>
    <message>
        <source>Select State</source>
        <translation>انتخاب وضعیت</translation>
    </message>
    <message>
        <source>Enter scene name</source>
        <translation>نام سناریو را وارد کنید</translation>
    </message>
</context>
<context>
    <name>ScenesV</name>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>No scenes available</source>
        <translation>سناریویی موجود نیست</translation>
    </message>
    <message>
        <source>Create First Scene</source>
        <translation>ساخت اولین سناریو</translation>
    </message>
    <message>
        <source>This module already has 100 scenes; delete one to add another.</source>
        <translation>این ماژول ۱۰۰ سناریو دارد؛ برای افزودن سناریوی جدید یکی را حذف کنید.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this scene?</source>
        <translation>آیا مطمئن هستید که می‌خواهید این سناریو را حذف کنید؟</translation>
    </message>
</context>
<context>
    <name>SchedEditV</name>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>In %1 days, %2 hours and %3 minutes</source>
        <translation>%1 روز، %2 ساعت و %3 دقیقه دیگر</translation>
    </message>
    <message>
        <source>Edit schedule</source>
        <translation>ویرایش زمان‌بندی</translation>
    </message>
    <message>
        <source>Schedule type</source>
        <translation>نوع زمان‌بندی</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>روزهای هفته</translation>
    </message>
    <message>
        <source>Start times</source>
        <translation>زمان‌های شروع</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>تکرار هر</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>بازه زمانی</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>خروجی‌ها</translation>
    </message>
    <message>
        <source>No output selected</source>
        <translation>خروجی‌ای انتخاب نشده</translation>
    </message>
    <message>
        <source>Seasonal settings</source>
        <translation>تنظیمات فصلی</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>حسگرها</translation>
    </message>
    <message>
        <source>Schedule name</source>
        <translation>نام زمان‌بندی</translation>
    </message>
    <message>
        <source>Enter a schedule name</source>
        <translation>نام زمان‌بندی را وارد کنید</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>هفتگی</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>دوره‌ای</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>ش</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>ی</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>د</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>س</translation>
    </message>
    <message>
        <source>We</source>
        <translation>چ</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>پ</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>ج</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>زمان شروعی انتخاب نشده</translation>
    </message>
    <message>
        <source>Add start time</source>
        <translation>افزودن زمان شروع</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>روز</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>ساعت</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>دقیقه</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>زمان شروع</translation>
    </message>
    <message>
        <source>No time ranges</source>
        <translation>بازه زمانی‌ای تعریف نشده</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 تا %2</translation>
    </message>
    <message>
        <source>Add time range</source>
        <translation>افزودن بازه زمانی</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>افزودن خروجی</translation>
    </message>
    <message>
        <source>Resume after power loss</source>
        <translation>ادامه پس از قطع برق</translation>
    </message>
    <message>
        <source>Run a missed schedule or continue an interrupted one after a short outage.</source>
        <translation>پس از قطعی کوتاه، زمان‌بندی از دست رفته اجرا یا زمان‌بندی نیمه‌کاره ادامه داده می‌شود.</translation>
    </message>
    <message>
        <source>Enabled %1</source>
        <translation>فعال %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Adjusts watering durations seasonally</source>
        <translation>مدت آبیاری را فصلی تنظیم می‌کند</translation>
    </message>
    <message>
        <source>Use base durations year-round</source>
        <translation>استفاده از مدت‌های پایه در تمام سال</translation>
    </message>
    <message>
        <source>No sensor conditions</source>
        <translation>شرط حسگری تعریف نشده</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>حداقل</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>کمتر از</translation>
    </message>
    <message>
        <source>Add sensor condition</source>
        <translation>افزودن شرط حسگر</translation>
    </message>
    <message>
        <source>You can select at most 5 start times</source>
        <translation>حداکثر ۵ زمان شروع می‌توانید انتخاب کنید</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>زمان پایان</translation>
    </message>
    <message>
        <source>End time must be after start time</source>
        <translation>زمان پایان باید بعد از زمان شروع باشد</translation>
    </message>
    <message>
        <source>All outputs are already added.</source>
        <translation>همه خروجی‌ها قبلاً اضافه شده‌اند.</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>انتخاب خروجی</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this output?</source>
        <translation>آیا از حذف این خروجی مطمئن هستید؟</translation>
    </message>
    <message>
        <source>No more sensors available.</source>
        <translation>حسگر دیگری در دسترس نیست.</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>حسگر %1</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>انتخاب حسگر</translation>
    </message>
    <message>
        <source>Select condition</source>
        <translation>انتخاب شرط</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>انتخاب روزها</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>دستگاه‌های قدیمی v0 دقیقاً یک زمان شروع هفتگی نیاز دارند.</translation>
    </message>
</context>
<context>
    <name>SchedHomeV</name>
    <message>
        <source>Schedules</source>
        <translation>زمان‌بندی‌ها</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جدید</translation>
    </message>
    <message>
        <source>No schedules yet</source>
        <translation>هنوز زمان‌بندی‌ای نیست</translation>
    </message>
    <message>
        <source>Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval.</source>
        <translation>یک زمان‌بندی بسازید تا خروجی‌ها در زمان‌های دلخواه شما، روزانه، هفتگی یا با فاصلهٔ دلخواه اجرا شوند.</translation>
    </message>
    <message>
        <source>Create your first schedule</source>
        <translation>اولین زمان‌بندی را بسازید</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگیری…</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the schedules saved on this device.</source>
        <translation>زمان‌بندی‌های ذخیره‌شده روی این دستگاه خوانده نشد.</translation>
    </message>
    <message>
        <source>A new schedule could replace one of them, so adding waits until they are read.</source>
        <translation>یک زمان‌بندی جدید ممکن است جای یکی از آن‌ها را بگیرد، پس افزودن تا خوانده شدن آن‌ها صبر می‌کند.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>At most %1 schedules can be created</source>
        <translation>حداکثر %1 زمان‌بندی می‌توان ساخت</translation>
    </message>
    <message>
        <source>Run this schedule now?</source>
        <translation>این زمان‌بندی همین حالا اجرا شود؟</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this schedule?</source>
        <translation>آیا از حذف این زمان‌بندی مطمئن هستید؟</translation>
    </message>
</context>
<context>
    <name>SchedOutputEditV</name>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Wait %1 after schedule starts</source>
        <translation>%1 پس از شروع زمان‌بندی صبر کن</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>%1 را %2 کن</translation>
    </message>
    <message>
        <source>Keep it %1 for %2</source>
        <translation>به مدت %2 %1 بماند</translation>
    </message>
    <message>
        <source>Then turn it %1</source>
        <translation>سپس %1 شود</translation>
    </message>
    <message>
        <source>Leave it %1 until another command changes it</source>
        <translation>%1 بماند تا فرمان دیگری آن را تغییر دهد</translation>
    </message>
    <message>
        <source>When this schedule runs</source>
        <translation>وقتی این زمان‌بندی اجرا شود</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>زمان‌بندی</translation>
    </message>
    <message>
        <source>Command duration</source>
        <translation>مدت فرمان</translation>
    </message>
    <message>
        <source>How long the command stays applied</source>
        <translation>مدتی که فرمان اعمال می‌ماند</translation>
    </message>
    <message>
        <source>Command delay</source>
        <translation>تأخیر فرمان</translation>
    </message>
    <message>
        <source>Wait after the schedule starts, before applying this output command</source>
        <translation>مدت انتظار پس از شروع زمان‌بندی، پیش از اعمال فرمان این خروجی</translation>
    </message>
    <message>
        <source>Duration is zero</source>
        <translation>مدت صفر است</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>تنظیمات پیشرفته</translation>
    </message>
    <message>
        <source>Action when activated</source>
        <translation>عمل هنگام فعال شدن</translation>
    </message>
    <message>
        <source>Active duration</source>
        <translation>مدت فعال بودن</translation>
    </message>
</context>
<context>
    <name>ScheduleCard</name>
    <message>
        <source>Run once</source>
        <translation>یک بار اجرا</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Runs of this schedule are not reported: its name is too long for this device&apos;s firmware. Shorten the name.</source>
        <translation>اجراهای این زمان‌بندی گزارش نمی‌شوند: نام آن برای میان‌افزار این دستگاه بیش از حد طولانی است. نام را کوتاه کنید.</translation>
    </message>
</context>
<context>
    <name>ScheduleClockActions</name>
    <message>
        <source>Connect to the same Wi-Fi as the device to sync its clock.</source>
        <translation>برای همگام‌سازی ساعت دستگاه، به همان Wi‑Fi دستگاه وصل شوید.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>زمان دستگاه با زمان گوشی تنظیم شود؟</translation>
    </message>
    <message>
        <source>Device clock updated</source>
        <translation>ساعت دستگاه به‌روز شد</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>تنظیم زمان ناموفق بود</translation>
    </message>
</context>
<context>
    <name>ScheduleClockStrip</name>
    <message>
        <source>Device time is not set</source>
        <translation>زمان دستگاه تنظیم نشده است</translation>
    </message>
    <message>
        <source>Schedules will not run until the device clock is set.</source>
        <translation>تا ساعت دستگاه تنظیم نشود، زمان‌بندی‌ها اجرا نمی‌شوند.</translation>
    </message>
    <message>
        <source>Device clock is %1 fast</source>
        <translation>ساعت دستگاه %1 جلو است</translation>
    </message>
    <message>
        <source>Device clock is %1 slow</source>
        <translation>ساعت دستگاه %1 عقب است</translation>
    </message>
    <message>
        <source>Schedules will run based on the device clock.</source>
        <translation>زمان‌بندی‌ها بر اساس ساعت دستگاه اجرا می‌شوند.</translation>
    </message>
    <message>
        <source>Device time needs checking</source>
        <translation>زمان دستگاه نیاز به بررسی دارد</translation>
    </message>
    <message>
        <source>The last clock reading is too old to predict the next run.</source>
        <translation>آخرین خواندن ساعت برای پیش‌بینی اجرای بعدی خیلی قدیمی است.</translation>
    </message>
    <message>
        <source>Device time is unavailable</source>
        <translation>زمان دستگاه در دسترس نیست</translation>
    </message>
    <message>
        <source>This device has not reported a usable clock reading.</source>
        <translation>این دستگاه زمان قابل استفاده‌ای گزارش نکرده است.</translation>
    </message>
    <message>
        <source>Device time zone is unavailable</source>
        <translation>منطقهٔ زمانی دستگاه در دسترس نیست</translation>
    </message>
    <message>
        <source>The device has not reported the time zone needed to predict scheduled runs.</source>
        <translation>دستگاه منطقهٔ زمانی لازم برای پیش‌بینی اجراها را گزارش نکرده است.</translation>
    </message>
    <message>
        <source>Device and phone use different time zones</source>
        <translation>دستگاه و گوشی منطقهٔ زمانی متفاوتی دارند</translation>
    </message>
    <message>
        <source>Schedules use device time (%1); your phone uses %2.</source>
        <translation>زمان‌بندی‌ها از زمان دستگاه (%1) استفاده می‌کنند؛ گوشی شما از %2 استفاده می‌کند.</translation>
    </message>
    <message>
        <source>Sync clock</source>
        <translation>همگام‌سازی ساعت</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>بررسی دوباره</translation>
    </message>
</context>
<context>
    <name>ScheduleDateDialog</name>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>ScheduleM</name>
    <message>
        <source>Select times</source>
        <translation>انتخاب زمان‌ها</translation>
    </message>
    <message>
        <source>Sa</source>
        <comment>weekday</comment>
        <translation>ش</translation>
    </message>
    <message>
        <source>Su</source>
        <comment>weekday</comment>
        <translation>ی</translation>
    </message>
    <message>
        <source>Mo</source>
        <comment>weekday</comment>
        <translation>د</translation>
    </message>
    <message>
        <source>Tu</source>
        <comment>weekday</comment>
        <translation>س</translation>
    </message>
    <message>
        <source>We</source>
        <comment>weekday</comment>
        <translation>چ</translation>
    </message>
    <message>
        <source>Th</source>
        <comment>weekday</comment>
        <translation>پ</translation>
    </message>
    <message>
        <source>Fr</source>
        <comment>weekday</comment>
        <translation>ج</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>انتخاب روزها</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%Ln ثانیه</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n day</source>
        <translation>
            <numerusform>%Ln روز</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%Ln روز</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour</source>
        <translation>
            <numerusform>%Ln ساعت</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%Ln ساعت</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute</source>
        <translation>
            <numerusform>%Ln دقیقه</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%Ln دقیقه</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second</source>
        <translation>
            <numerusform>%Ln ثانیه</numerusform>
        </translation>
    </message>
    <message>
        <source>and</source>
        <translation>و</translation>
    </message>
    <message>
        <source>This device cannot keep a step with a duration of 0: set its duration or remove it.</source>
        <translation>این دستگاه نمی‌تواند مرحله‌ای با مدت ۰ را نگه دارد: مدت آن را تعیین کنید یا آن را حذف کنید.</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>دستگاه‌های قدیمی v0 دقیقاً یک زمان شروع هفتگی نیاز دارند.</translation>
    </message>
    <message>
        <source>This device cannot keep time ranges: remove them to save.</source>
        <translation>این دستگاه نمی‌تواند بازه‌های زمانی را نگه دارد: برای ذخیره آن‌ها را حذف کنید.</translation>
    </message>
    <message>
        <source>This device cannot keep sensor conditions: remove them to save.</source>
        <translation>این دستگاه نمی‌تواند شرط‌های سنسور را نگه دارد: برای ذخیره آن‌ها را حذف کنید.</translation>
    </message>
    <message>
        <source>This device cannot resume a schedule after a power loss: turn that option off to save.</source>
        <translation>این دستگاه نمی‌تواند زمان‌بندی را پس از قطع برق ادامه دهد: برای ذخیره این گزینه را خاموش کنید.</translation>
    </message>
</context>
<context>
    <name>ScheduleTexts</name>
    <message>
        <source>Schedule %1</source>
        <translation>زمان‌بندی %1</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>هفتگی</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>دوره‌ای</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>امروز</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>فردا</translation>
    </message>
    <message>
        <source>No run matches the current time windows</source>
        <translation>هیچ اجرایی با بازه‌های زمانی فعلی جور نیست</translation>
    </message>
    <message>
        <source>Schedule setup is incomplete</source>
        <translation>تنظیمات زمان‌بندی کامل نیست</translation>
    </message>
    <message>
        <source>Next run unavailable</source>
        <translation>اجرای بعدی در دسترس نیست</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>متوقف</translation>
    </message>
    <message>
        <source>Next run: %1 at %2</source>
        <translation>اجرای بعدی: %1 ساعت %2</translation>
    </message>
    <message>
        <source>Next scheduled time: %1 at %2</source>
        <translation>زمان برنامه‌ریزی‌شدهٔ بعدی: %1 ساعت %2</translation>
    </message>
    <message>
        <source>Set for %1 device time</source>
        <translation>تنظیم‌شده برای %1 به وقت دستگاه</translation>
    </message>
    <message>
        <source>in %1</source>
        <extracomment>How long until the next run; Persian puts its word for &quot;more&quot; after the time, Arabic its word for &quot;within&quot; before it.</extracomment>
        <translation>%1 دیگر</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 مورد دیگر</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>زمان شروعی انتخاب نشده</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>هر %1</translation>
    </message>
    <message>
        <source>%1 Output</source>
        <translation>%1 خروجی</translation>
    </message>
    <message>
        <source>%1 Outputs</source>
        <translation>%1 خروجی</translation>
    </message>
</context>
<context>
    <name>ScheduleTimelinePreview</name>
    <message>
        <source>Timing</source>
        <translation>زمان‌بندی</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
</context>
<context>
    <name>ScreenRoutes</name>
    <message>
        <source>This page could not be opened</source>
        <translation>این صفحه باز نشد</translation>
    </message>
</context>
<context>
    <name>SeasonalAdjustDialog</name>
    <message>
        <source>Seasonal settings</source>
        <translation>تنظیمات فصلی</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Enabled %1</source>
        <translation>فعال %1</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Times will be adjusted according to the entered percentage</source>
        <translation>زمان‌ها بر اساس درصد واردشده تنظیم می‌شوند</translation>
    </message>
    <message>
        <source>Times will be applied without changes</source>
        <translation>زمان‌ها بدون تغییر اعمال می‌شوند</translation>
    </message>
</context>
<context>
    <name>SecurityEntries</name>
    <message>
        <source>Connect to the module on the local network to save these entries.</source>
        <translation>برای ذخیره این موارد، در شبکه محلی به ماژول متصل شوید.</translation>
    </message>
    <message>
        <source>This entry has changed on the module. Open the list again to edit it.</source>
        <translation>این مورد روی ماژول تغییر کرده است. برای ویرایش، فهرست را دوباره باز کنید.</translation>
    </message>
</context>
<context>
    <name>SelectWiredInputDialog</name>
    <message>
        <source>Select input</source>
        <translation>انتخاب ورودی</translation>
    </message>
    <message>
        <source>Select which wired input to use for this sensor</source>
        <translation>انتخاب کنید کدام ورودی سیمی برای این سنسور استفاده شود</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>انتخاب</translation>
    </message>
</context>
<context>
    <name>SensorCardUtils</name>
    <message>
        <source>No data</source>
        <translation>داده‌ای نیست</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Liters</source>
        <translation>لیتر</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>سطح آب</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>فاصله</translation>
    </message>
</context>
<context>
    <name>SensorRenderer</name>
    <message>
        <source>Virtual sensor settings</source>
        <translation>تنظیمات حسگر مجازی</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>دما و رطوبت</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>دما</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>رطوبت</translation>
    </message>
</context>
<context>
    <name>SensorState2</name>
    <message>
        <source>Remote Err</source>
        <translation>خطای ارتباط دور</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>یافت نشد</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>خطای برد</translation>
    </message>
</context>
<context>
    <name>SensorTypeDialog</name>
    <message>
        <source>Input type</source>
        <translation>نوع ورودی</translation>
    </message>
    <message>
        <source>Choose the type of sensor you want to add</source>
        <translation>نوع سنسوری را که می‌خواهید اضافه کنید انتخاب کنید</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>SensorType_t</name>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>دما و رطوبت</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>دما</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>رطوبت</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>فاصله</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>درصد</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>لیتر</translation>
    </message>
    <message>
        <source>Signal power</source>
        <translation>قدرت سیگنال</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>جریان</translation>
    </message>
    <message>
        <source>Meter reading</source>
        <translation>کارکرد کنتور</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>حجم</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>تست</translation>
    </message>
</context>
<context>
    <name>SettingsChoiceSheet</name>
    <message>
        <source>Error saving changes</source>
        <translation>خطا در ذخیرهٔ تغییرات</translation>
    </message>
</context>
<context>
    <name>SettingsV</name>
    <message>
        <source>Dark mode</source>
        <translation>حالت تیره</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>حالت روشن</translation>
    </message>
    <message>
        <source>System</source>
        <translation>سیستم</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>پوسته</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زبان</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>ظاهر</translation>
    </message>
    <message>
        <source>App protection</source>
        <translation>محافظت از برنامه</translation>
    </message>
    <message>
        <source>About the new home</source>
        <translation>دربارهٔ خانهٔ جدید</translation>
    </message>
    <message>
        <source>What changed and how to use it</source>
        <translation>چه چیزی تغییر کرد و چگونه از آن استفاده کنید</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>مکان‌ها</translation>
    </message>
    <message>
        <source>Group modules by home, workplace, customer, or any location. This is optional and works offline.</source>
        <translation>ماژول‌ها را بر اساس خانه، محل کار، مشتری یا هر مکانی گروه‌بندی کنید. این کار اختیاری است و آفلاین هم کار می‌کند.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>خانه</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Account management</source>
        <translation>مدیریت حساب</translation>
    </message>
    <message>
        <source>View sign-in details and account deletion options</source>
        <translation>مشاهدهٔ جزئیات ورود و گزینه‌های حذف حساب</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>حساب</translation>
    </message>
    <message>
        <source>About app</source>
        <translation>دربارهٔ برنامه</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>نسخه</translation>
    </message>
    <message>
        <source>© IVRA. All rights reserved.</source>
        <translation>© IVRA. همهٔ حقوق محفوظ است.</translation>
    </message>
</context>
<context>
    <name>ShareWithV</name>
    <message>
        <source>Withdraw invite</source>
        <translation>پس گرفتن دعوت</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>اشتراک‌گذاری</translation>
    </message>
    <message>
        <source>Ownership offer · waiting for acceptance</source>
        <translation>پیشنهاد مالکیت · در انتظار پذیرش</translation>
    </message>
    <message>
        <source>Waiting for acceptance</source>
        <translation>در انتظار پذیرش</translation>
    </message>
    <message>
        <source>Share with new user</source>
        <translation>اشتراک با کاربر جدید</translation>
    </message>
    <message>
        <source>Share with</source>
        <translation>اشتراک با</translation>
    </message>
    <message>
        <source>Transfer ownership</source>
        <translation>انتقال مالکیت</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Invite sent to %1. They get access once they accept it in the app.</source>
        <translation>دعوت برای %1 فرستاده شد. پس از پذیرش در برنامه دسترسی پیدا می‌کند.</translation>
    </message>
    <message>
        <source>Module successfully shared. Restart the module to apply changes.</source>
        <translation>ماژول با موفقیت به اشتراک گذاشته شد. برای اعمال تغییرات ماژول را دوباره راه‌اندازی کنید.</translation>
    </message>
    <message>
        <source>After transfer, only the new owner can access this device. Are you sure?</source>
        <translation>پس از انتقال، فقط مالک جدید به این دستگاه دسترسی دارد. مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Ownership offer sent to %1. The device stays yours until they accept it in the app.</source>
        <translation>پیشنهاد مالکیت برای %1 فرستاده شد. تا زمانی که آن را در برنامه بپذیرد، دستگاه متعلق به شماست.</translation>
    </message>
    <message>
        <source>Transfer requested; reopen Sharing to check.</source>
        <translation>درخواست انتقال ثبت شد؛ برای بررسی، اشتراک‌گذاری را دوباره باز کنید.</translation>
    </message>
    <message>
        <source>Ownership transferred.</source>
        <translation>مالکیت منتقل شد.</translation>
    </message>
    <message>
        <source>Withdraw the invite to %1?</source>
        <translation>دعوت %1 پس گرفته شود؟</translation>
    </message>
    <message>
        <source>Are you sure you want to remove access for %1?</source>
        <translation>مطمئن هستید که می‌خواهید دسترسی %1 را حذف کنید؟</translation>
    </message>
</context>
<context>
    <name>SimUserDialog</name>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>افزودن کاربر سیم‌کارت</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختیاری</translation>
    </message>
    <message>
        <source>Up to 15 letters (7 Persian letters)</source>
        <translation>حداکثر ۱۵ حرف انگلیسی (۷ حرف فارسی)</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>لطفاً شماره تلفن را وارد کنید</translation>
    </message>
</context>
<context>
    <name>SimUsersV</name>
    <message>
        <source>SIM users</source>
        <translation>کاربران سیم‌کارت</translation>
    </message>
    <message>
        <source>Error fetching data</source>
        <translation>خطا در دریافت اطلاعات</translation>
    </message>
    <message>
        <source>Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card.</source>
        <translation>شماره‌های این فهرست می‌توانند دستگاه را با پیامک کنترل کنند و هشدارهایی را که دستگاه از سیم‌کارتش می‌فرستد دریافت کنند.</translation>
    </message>
    <message>
        <source>No SIM users yet</source>
        <translation>هنوز کاربر سیم‌کارتی نیست</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>افزودن کاربر سیم‌کارت</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>برای تغییر این تنظیم، به Wi‑Fi محلی دستگاه وصل شوید</translation>
    </message>
    <message>
        <source>A device keeps up to 8 SIM users. Delete one to add another.</source>
        <translation>دستگاه حداکثر ۸ کاربر سیم‌کارت نگه می‌دارد. برای افزودن کاربر تازه، یکی را حذف کنید.</translation>
    </message>
    <message>
        <source>Remove SIM user %1?</source>
        <translation>کاربر سیم‌کارت %1 حذف شود؟</translation>
    </message>
    <message>
        <source>This phone number is already added</source>
        <translation>این شماره تلفن قبلاً اضافه شده است</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
</context>
<context>
    <name>SpecialModeDialog</name>
    <message>
        <source>%1 mode active</source>
        <translation>حالت %1 فعال است</translation>
    </message>
    <message>
        <source>Use real devices on your local Wi-Fi without SMS sign-in. Device passwords still apply. Cloud access requires a signed-in account.</source>
        <translation>از دستگاه‌های واقعی روی وای‌فای محلی خود بدون ورود پیامکی استفاده کنید. رمز عبور دستگاه‌ها همچنان لازم است. دسترسی ابری به حساب واردشده نیاز دارد.</translation>
    </message>
    <message>
        <source>You are currently in %1 mode.</source>
        <translation>اکنون در حالت %1 هستید.</translation>
    </message>
    <message>
        <source>To enable cloud features:</source>
        <translation>برای فعال کردن امکانات ابری:</translation>
    </message>
    <message>
        <source>Remote access from anywhere</source>
        <translation>دسترسی از راه دور از هر جا</translation>
    </message>
    <message>
        <source>Schedule synchronization</source>
        <translation>همگام‌سازی زمان‌بندی‌ها</translation>
    </message>
    <message>
        <source>Push notifications</source>
        <translation>اعلان‌های فوری</translation>
    </message>
    <message>
        <source>Event history</source>
        <translation>تاریخچه رویدادها</translation>
    </message>
    <message>
        <source>Sign in with your phone number to unlock all features.</source>
        <translation>برای باز شدن همه امکانات با شماره تلفن خود وارد شوید.</translation>
    </message>
    <message>
        <source>Stay in %1</source>
        <translation>ماندن در حالت %1</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>ورود</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>نمایشی</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>آفلاین</translation>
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
<context>
    <name>SupportDiagnosticsConsentTile</name>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; recent app, packet, command, and connection logs; and account-setup outcomes from the last seven days. A report from the level meter check also carries short sensor signal recordings. Credentials and raw packet contents are removed.</source>
        <translation>شامل جزئیات برنامه و سکو؛ پیکربندی، وضعیت و داده‌های سنجش همهٔ دستگاه‌های شناخته‌شده؛ گزارش‌های اخیر برنامه، بسته‌ها، فرمان‌ها و اتصال؛ و نتایج راه‌اندازی حساب در هفت روز گذشته. گزارش بررسی سطح‌سنج، ضبط‌های کوتاهی از سیگنال حسگر را هم دارد. اطلاعات ورود و محتوای خام بسته‌ها حذف می‌شوند.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>اشتراک داده‌های عیب‌یابی با پشتیبانی</translation>
    </message>
</context>
<context>
    <name>SupportEmojiPicker</name>
    <message>
        <source>Choose an emoji</source>
        <translation>یک شکلک انتخاب کنید</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
</context>
<context>
    <name>SupportEmojiPickerButton</name>
    <message>
        <source>Emoji</source>
        <translation>شکلک</translation>
    </message>
</context>
<context>
    <name>SupportHubV</name>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>How can we help?</source>
        <translation>چطور می‌توانیم کمک کنیم؟</translation>
    </message>
    <message>
        <source>Ask a question or report a problem, then follow the conversation here.</source>
        <translation>سؤال بپرسید یا مشکلی را گزارش کنید و گفتگو را همین‌جا دنبال کنید.</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>درخواست کمک</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>پیام شما به یک درخواست پشتیبانی تبدیل می‌شود که هر زمان بخواهید می‌توانید به آن برگردید.</translation>
    </message>
    <message>
        <source>Active requests</source>
        <translation>درخواست‌های فعال</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>در انتظار پاسخ شما</translation>
    </message>
    <message>
        <source>My requests</source>
        <translation>درخواست‌های من</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>بازخوانی</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>پشتیبانی در دسترس نیست</translation>
    </message>
    <message>
        <source>We could not connect to support. Please try again shortly.</source>
        <translation>اتصال به پشتیبانی ممکن نشد. لطفاً کمی بعد دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>No requests yet</source>
        <translation>هنوز درخواستی ندارید</translation>
    </message>
    <message>
        <source>Your support conversations will stay here.</source>
        <translation>گفتگوهای پشتیبانی شما اینجا می‌مانند.</translation>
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
        <translation>کپی کامل پیام</translation>
    </message>
    <message>
        <source>More attachments of this message are listed under Attachments.</source>
        <translation>پیوست‌های دیگر این پیام در بخش پیوست‌ها فهرست شده‌اند.</translation>
    </message>
</context>
<context>
    <name>SupportSnapshotDialog</name>
    <message>
        <source>Send updated diagnostics</source>
        <translation>ارسال داده‌های عیب‌یابی به‌روز</translation>
    </message>
    <message>
        <source>Try the action that had the problem, then send updated information here. It will be added to this conversation.</source>
        <translation>کاری را که مشکل داشت دوباره امتحان کنید و سپس اطلاعات به‌روز را از اینجا بفرستید. این اطلاعات به همین گفتگو افزوده می‌شود.</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>دستگاه مرتبط (اختیاری)</translation>
    </message>
    <message>
        <source>How is it working now?</source>
        <translation>اکنون وضعیت چطور است؟</translation>
    </message>
    <message>
        <source>The problem still happens</source>
        <translation>مشکل هنوز وجود دارد</translation>
    </message>
    <message>
        <source>It is working now</source>
        <translation>اکنون درست کار می‌کند</translation>
    </message>
    <message>
        <source>I haven’t tested again</source>
        <translation>هنوز دوباره امتحان نکرده‌ام</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>دستگاهی انتخاب نشده</translation>
    </message>
</context>
<context>
    <name>SupportTexts</name>
    <message>
        <source>Received</source>
        <translation>دریافت شد</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>در حال بررسی</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>در انتظار پاسخ شما</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>حل شد</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>بسته شد</translation>
    </message>
    <message>
        <source>Account and access</source>
        <translation>حساب و دسترسی</translation>
    </message>
    <message>
        <source>App or website</source>
        <translation>برنامه یا وب‌سایت</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Device problem</source>
        <translation>مشکل دستگاه</translation>
    </message>
    <message>
        <source>General help</source>
        <translation>راهنمایی عمومی</translation>
    </message>
</context>
<context>
    <name>SupportTicketV</name>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
    <message>
        <source>Issue resolved?</source>
        <translation>مشکل حل شد؟</translation>
    </message>
    <message>
        <source>Mark solved</source>
        <translation>علامت حل‌شده</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>پشتیبانی در دسترس نیست</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Support requested updated device information</source>
        <translation>پشتیبانی اطلاعات به‌روز دستگاه را درخواست کرده است</translation>
    </message>
    <message>
        <source>Complete the requested checks, then send the updated device information.</source>
        <translation>بررسی‌های خواسته‌شده را انجام دهید و سپس اطلاعات به‌روز دستگاه را بفرستید.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>اشتراک داده‌های عیب‌یابی با پشتیبانی</translation>
    </message>
    <message>
        <source>Diagnostic updates</source>
        <translation>به‌روزرسانی‌های عیب‌یابی</translation>
    </message>
    <message>
        <source>Try the action that had the problem, then send updated information here. It will be added to this conversation.</source>
        <translation>کاری را که مشکل داشت دوباره امتحان کنید و سپس اطلاعات به‌روز را از اینجا بفرستید. این اطلاعات به همین گفتگو افزوده می‌شود.</translation>
    </message>
    <message>
        <source>Latest diagnostics captured: </source>
        <translation>آخرین داده‌های عیب‌یابی ثبت‌شده: </translation>
    </message>
    <message>
        <source>Send updated diagnostics</source>
        <translation>ارسال داده‌های عیب‌یابی به‌روز</translation>
    </message>
    <message>
        <source>The last upload has not been confirmed. Send again will retry the same captured information.</source>
        <translation>آخرین ارسال تأیید نشده است. ارسال دوباره همان اطلاعات ثبت‌شده را می‌فرستد.</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>درخواست پشتیبانی ثبت شد</translation>
    </message>
    <message>
        <source>The support team is waiting for your reply.</source>
        <translation>تیم پشتیبانی منتظر پاسخ شماست.</translation>
    </message>
    <message>
        <source>Reopen request</source>
        <translation>بازگشایی درخواست</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>گفتگو</translation>
    </message>
    <message>
        <source>You</source>
        <translation>شما</translation>
    </message>
    <message>
        <source>Ivra support</source>
        <translation>پشتیبانی ایورا</translation>
    </message>
    <message>
        <source>Sending a new reply will reopen this request.</source>
        <translation>با فرستادن پاسخ جدید، این درخواست دوباره باز می‌شود.</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>پاسخ</translation>
    </message>
    <message>
        <source>Write your reply…</source>
        <translation>پاسخ خود را بنویسید…</translation>
    </message>
    <message>
        <source>Send reply</source>
        <translation>ارسال پاسخ</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>پیوست‌ها</translation>
    </message>
    <message>
        <source>No screenshots or documents attached.</source>
        <translation>تصویر یا سندی پیوست نشده است.</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>حذف پیام</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Delete this message from your conversation?</source>
        <translation>این پیام از گفتگوی شما حذف شود؟</translation>
    </message>
    <message>
        <source>This attachment is larger than 20 MB and cannot be downloaded.</source>
        <translation>این پیوست بزرگ‌تر از ۲۰ مگابایت است و دریافت نمی‌شود.</translation>
    </message>
    <message>
        <source>Updated device information sent</source>
        <translation>اطلاعات به‌روز دستگاه ارسال شد</translation>
    </message>
</context>
<context>
    <name>TextDialog</name>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>UpdateNoticeSheet</name>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>متوجه شدم</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>بعدی</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>It opens on the device you used last, with its controls on the screen.</source>
        <translation>برنامه روی دستگاهی که آخرین بار با آن کار کرده‌اید باز می‌شود و کنترل‌های آن روی صفحه است.</translation>
    </message>
    <message>
        <source>Swipe the page sideways to move to the next device (on a wide screen, use the arrows beside the card).</source>
        <translation>برای رفتن به دستگاه بعدی صفحه را به پهلو بکشید (در صفحهٔ عریض، از پیکان‌های کنار کارت استفاده کنید).</translation>
    </message>
    <message>
        <source>Tap the device card at the bottom to choose another device, or to open its schedules, If-Then rules, scenes and history.</source>
        <translation>برای انتخاب دستگاهی دیگر، یا باز کردن زمان‌بندی‌ها، قانون‌های اگر-آنگاه، سناریوها و تاریخچهٔ آن، روی کارت دستگاه در پایین بزنید.</translation>
    </message>
    <message>
        <source>The gear on the card opens the device&apos;s settings.</source>
        <translation>چرخ‌دندهٔ روی کارت تنظیمات دستگاه را باز می‌کند.</translation>
    </message>
    <message>
        <source>Prefer the list of all your devices? In the menu, turn on Settings &gt; Home &gt; Classic home. You can switch back at any time.</source>
        <translation>فهرست همهٔ دستگاه‌هایتان را ترجیح می‌دهید؟ در منو، تنظیمات &gt; خانه &gt; خانهٔ کلاسیک را روشن کنید. هر زمان بخواهید می‌توانید برگردید.</translation>
    </message>
    <message>
        <source>Home has a new design</source>
        <translation>خانه طراحی تازه‌ای دارد</translation>
    </message>
    <message>
        <source>The app now opens straight on a device, so its controls are always at hand.</source>
        <translation>برنامه اکنون مستقیم روی یک دستگاه باز می‌شود تا کنترل‌های آن همیشه در دسترس باشد.</translation>
    </message>
    <message>
        <source>Use classic home</source>
        <translation>استفاده از خانهٔ کلاسیک</translation>
    </message>
</context>
<context>
    <name>UserNamePrompt</name>
    <message>
        <source>Enter a name or choose Not now.</source>
        <translation>یک نام وارد کنید یا «اکنون نه» را انتخاب کنید.</translation>
    </message>
</context>
<context>
    <name>UserNamePromptDialog</name>
    <message>
        <source>What should others call you?</source>
        <translation>دیگران شما را چه بنامند؟</translation>
    </message>
    <message>
        <source>This name will appear to people who share devices with you and in device activity.</source>
        <translation>این نام به کسانی که دستگاه‌ها را با شما به اشتراک می‌گذارند و در فعالیت دستگاه‌ها نمایش داده می‌شود.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>اکنون نه</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>در حال ذخیره...</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>The link did not open</source>
        <translation>پیوند باز نشد</translation>
    </message>
    <message>
        <source>No browser opened this address. Copy it and open it in a browser:</source>
        <translation>هیچ مرورگری این نشانی را باز نکرد. آن را کپی کنید و در یک مرورگر باز کنید:</translation>
    </message>
</context>
<context>
    <name>VirtualMode</name>
    <message>
        <source>Manual</source>
        <translation>دستی</translation>
    </message>
    <message>
        <source>Linear bounce</source>
        <translation>رفت‌وبرگشت خطی</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>مربعی</translation>
    </message>
    <message>
        <source>Sine-lite</source>
        <translation>سینوسی ساده</translation>
    </message>
    <message>
        <source>Only changes when you set a runtime or saved value.</source>
        <translation>فقط وقتی تغییر می‌کند که مقدار زمان اجرا یا ذخیره‌شده‌ای تعیین کنید.</translation>
    </message>
    <message>
        <source>Moves by delta and bounces between low and high.</source>
        <translation>با گام دلتا حرکت می‌کند و بین پایین و بالا رفت‌وبرگشت دارد.</translation>
    </message>
    <message>
        <source>Toggles between low and high using the period.</source>
        <translation>با دوره بین پایین و بالا جابه‌جا می‌شود.</translation>
    </message>
    <message>
        <source>Cycles smoothly between low and high using a small firmware table.</source>
        <translation>با جدول کوچکی در فریم‌ور، نرم بین پایین و بالا می‌چرخد.</translation>
    </message>
</context>
<context>
    <name>VirtualSensorSettingsV</name>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>سالم</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>یافت نشد</translation>
    </message>
    <message>
        <source>Board Error</source>
        <translation>خطای برد</translation>
    </message>
    <message>
        <source>NA</source>
        <translation>نامعلوم</translation>
    </message>
    <message>
        <source>Virtual sensor</source>
        <translation>حسگر مجازی</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>بازخوانی</translation>
    </message>
    <message>
        <source>Delete sensor</source>
        <translation>حذف حسگر</translation>
    </message>
    <message>
        <source>Sensor %1 was not found.</source>
        <translation>حسگر ‎%1 یافت نشد.</translation>
    </message>
    <message>
        <source>Sensor %1 is not a virtual sensor.</source>
        <translation>حسگر ‎%1 حسگر مجازی نیست.</translation>
    </message>
    <message>
        <source>Could not reach the device</source>
        <translation>دسترسی به دستگاه ممکن نشد</translation>
    </message>
    <message>
        <source>Runtime value applied.</source>
        <translation>مقدار زمان اجرا اعمال شد.</translation>
    </message>
    <message>
        <source>Runtime values applied.</source>
        <translation>مقادیر زمان اجرا اعمال شدند.</translation>
    </message>
    <message>
        <source>%1 of %2 runtime values applied.</source>
        <translation>‎%1 از ‎%2 مقدار زمان اجرا اعمال شد.</translation>
    </message>
    <message>
        <source>Virtual sensor saved.</source>
        <translation>حسگر مجازی ذخیره شد.</translation>
    </message>
    <message>
        <source>Delete this virtual sensor?</source>
        <translation>این حسگر مجازی حذف شود؟</translation>
    </message>
    <message>
        <source>Virtual sensor deleted.</source>
        <translation>حسگر مجازی حذف شد.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>حسگر ‎%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>وضعیت</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>محلی</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>راه دور</translation>
    </message>
    <message>
        <source>Pulse error</source>
        <translation>خطای پالس</translation>
    </message>
    <message>
        <source>Runtime flags</source>
        <translation>پرچم‌های زمان اجرا</translation>
    </message>
    <message>
        <source>Generated values</source>
        <translation>مقادیر تولیدی</translation>
    </message>
    <message>
        <source>Add value</source>
        <translation>افزودن مقدار</translation>
    </message>
    <message>
        <source>Apply runtime</source>
        <translation>اعمال در زمان اجرا</translation>
    </message>
    <message>
        <source>Save definition</source>
        <translation>ذخیرهٔ تعریف</translation>
    </message>
    <message>
        <source>Value %1</source>
        <translation>مقدار ‎%1</translation>
    </message>
    <message>
        <source>Apply this value at runtime</source>
        <translation>اعمال این مقدار در زمان اجرا</translation>
    </message>
    <message>
        <source>Remove value</source>
        <translation>حذف مقدار</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>نوع</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>الگو</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>پایین</translation>
    </message>
    <message>
        <source>High</source>
        <translation>بالا</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>دلتا</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>دوره</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>نویز</translation>
    </message>
</context>
<context>
    <name>WDeviceNotFound</name>
    <message>
        <source>No new devices found yet.</source>
        <translation>هنوز دستگاه جدیدی پیدا نشده است.</translation>
    </message>
    <message>
        <source>For faster connection, please check the following:</source>
        <translation>برای اتصال سریع‌تر، موارد زیر را بررسی کنید:</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>گوشی و دستگاه به یک شبکه Wi-Fi متصل باشند.</translation>
    </message>
    <message>
        <source>Turn off VPN temporarily.</source>
        <translation>VPN را موقتاً خاموش کنید.</translation>
    </message>
</context>
<context>
    <name>WLastUpdate</name>
    <message>
        <source>Updated %1</source>
        <translation>به‌روزرسانی %1</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>به‌روزرسانی ناموفق بود</translation>
    </message>
</context>
<context>
    <name>WNewDeviceCard</name>
    <message>
        <source>New device detected</source>
        <translation>دستگاه جدید پیدا شد</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>شناسه</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>رد کردن</translation>
    </message>
    <message>
        <source>The device will not be added</source>
        <translation>دستگاه اضافه نخواهد شد</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
    </message>
    <message>
        <source>You can change this later from the Devices page in the side menu.</source>
        <translation>بعداً می‌توانید این را از صفحه دستگاه‌ها در منوی کناری تغییر دهید.</translation>
    </message>
</context>
<context>
    <name>WSS_ON_OFF</name>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>آژیر هشدار</translation>
    </message>
</context>
<context>
    <name>WSceneCard</name>
    <message>
        <source>Scene %1</source>
        <translation>سناریو %1</translation>
    </message>
</context>
<context>
    <name>WorkspaceControlsV</name>
    <message>
        <source>Outputs</source>
        <translation>خروجی‌ها</translation>
    </message>
    <message numerus="yes">
        <source>%n on</source>
        <translation>
            <numerusform>%Ln روشن</numerusform>
        </translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>Manage scenes</source>
        <translation>مدیریت سناریوها</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>Ungrouped</source>
        <translation>بدون گروه</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>مدیریت گروه‌ها</translation>
    </message>
    <message>
        <source>No controls or readings in this group.</source>
        <translation>در این گروه کنترل یا خوانشی نیست.</translation>
    </message>
    <message>
        <source>This device has no controls or readings yet.</source>
        <translation>این دستگاه هنوز کنترل یا خوانشی ندارد.</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>حسگرها</translation>
    </message>
</context>
<context>
    <name>WorkspaceDeviceBar</name>
    <message>
        <source>Previous device</source>
        <translation>دستگاه قبلی</translation>
    </message>
    <message>
        <source>Next device</source>
        <translation>دستگاه بعدی</translation>
    </message>
</context>
<context>
    <name>WorkspaceDeviceCard</name>
    <message>
        <source>Switch device</source>
        <translation>تغییر دستگاه</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
</context>
<context>
    <name>WsHub</name>
    <message>
        <source>Network scan error: %1</source>
        <translation>خطای اسکن شبکه: %1</translation>
    </message>
    <message>
        <source>Configuration is not available from %1</source>
        <translation>پیکربندی از %1 در دسترس نیست</translation>
    </message>
    <message>
        <source>No configuration received from %1</source>
        <translation>هیچ پیکربندی‌ای از %1 دریافت نشد</translation>
    </message>
    <message>
        <source>The new IP belongs to another device (%1)</source>
        <translation>IP جدید متعلق به دستگاه دیگری است (%1)</translation>
    </message>
    <message>
        <source>IP %1 belongs to another device (%2)</source>
        <translation>IP %1 متعلق به دستگاه دیگری است (%2)</translation>
    </message>
</context>
<context>
    <name>ZoneM</name>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source> min </source>
        <translation> دقیقه </translation>
    </message>
    <message>
        <source>After </source>
        <translation>بعد از </translation>
    </message>
</context>
<context>
    <name>_ConnectivitySheet</name>
    <message>
        <source>GPRS is connected, but internet data is failing — often the SIM is out of credit or its data package has expired.</source>
        <translation>GPRS وصل است، اما اینترنت کار نمی‌کند — معمولاً اعتبار سیم‌کارت تمام شده یا بسته اینترنت آن منقضی شده است.</translation>
    </message>
    <message>
        <source>The cellular modem is not responding.</source>
        <translation>مودم سیم‌کارت پاسخ نمی‌دهد.</translation>
    </message>
    <message>
        <source>No SIM card is detected.</source>
        <translation>سیم‌کارتی شناسایی نشد.</translation>
    </message>
    <message>
        <source>The SIM has no network coverage.</source>
        <translation>سیم‌کارت آنتن ندارد.</translation>
    </message>
    <message>
        <source>The SIM has signal but no data connection — usually credit or APN.</source>
        <translation>سیم‌کارت آنتن دارد اما اتصال داده ندارد — معمولاً به‌خاطر اعتبار یا APN.</translation>
    </message>
    <message>
        <source>The device cannot join its saved Wi-Fi network.</source>
        <translation>دستگاه نمی‌تواند به شبکه Wi-Fi ذخیره‌شده‌اش وصل شود.</translation>
    </message>
    <message>
        <source>Connected over the internet</source>
        <translation>متصل از طریق اینترنت</translation>
    </message>
    <message>
        <source>Connected directly</source>
        <translation>اتصال مستقیم</translation>
    </message>
    <message>
        <source>Reachable on this network only</source>
        <translation>فقط در همین شبکه در دسترس است</translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>دسترسی به این دستگاه ممکن نیست</translation>
    </message>
    <message>
        <source>Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.</source>
        <translation>فرمان‌ها از طریق سرور ابری ارسال می‌شوند. با اتصال به همان Wi-Fi دستگاه، اتصال مستقیم و سریع‌تری خواهید داشت.</translation>
    </message>
    <message>
        <source>Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.</source>
        <translation>تلفن شما از طریق شبکه محلی با دستگاه در ارتباط است که سریع‌ترین مسیر است. دستگاه از طریق اینترنت هم در دسترس است.</translation>
    </message>
    <message>
        <source>The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.</source>
        <translation>دستگاه به اینترنت وصل نیست، بنابراین وقتی از این Wi-Fi خارج شوید نمی‌توانید آن را کنترل کنید.</translation>
    </message>
    <message>
        <source>Last reported: </source>
        <translation>آخرین گزارش: </translation>
    </message>
    <message>
        <source>It is not answering over any connection.</source>
        <translation>از هیچ مسیری پاسخ نمی‌دهد.</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>Wi‑Fi</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>اترنت</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Wi-Fi access point</source>
        <translation>نقطه دسترسی Wi-Fi</translation>
    </message>
    <message>
        <source>Broadcasting its own setup network</source>
        <translation>در حال پخش شبکه راه‌اندازی خودش</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>اتصال محلی برقرار است؛ این نسخه قدیمی فریم‌ور ممکن است وضعیت Wi-Fi را اشتباه گزارش کند</translation>
    </message>
    <message>
        <source>Saved network not joined</source>
        <translation>به شبکه ذخیره‌شده وصل نشده</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>سیم‌کارت</translation>
    </message>
    <message>
        <source>No status reported yet</source>
        <translation>هنوز وضعیتی گزارش نشده</translation>
    </message>
    <message>
        <source>Modem not responding</source>
        <translation>مودم پاسخ نمی‌دهد</translation>
    </message>
    <message>
        <source>No SIM card detected</source>
        <translation>سیم‌کارت شناسایی نشد</translation>
    </message>
    <message>
        <source>Searching for a network</source>
        <translation>در حال جستجوی شبکه</translation>
    </message>
    <message>
        <source>Signal %1 · no data connection</source>
        <translation>آنتن %1 · بدون اتصال داده</translation>
    </message>
    <message>
        <source>Data connected · %1 · roaming</source>
        <translation>داده متصل · %1 · رومینگ</translation>
    </message>
    <message>
        <source>Data connected · %1</source>
        <translation>داده متصل · %1</translation>
    </message>
    <message>
        <source>This phone to the device</source>
        <translation>این تلفن تا دستگاه</translation>
    </message>
    <message>
        <source>Direct, over your local network</source>
        <translation>مستقیم، از طریق شبکه محلی شما</translation>
    </message>
    <message>
        <source>No direct connection right now</source>
        <translation>در حال حاضر اتصال مستقیم وجود ندارد</translation>
    </message>
    <message>
        <source>The device to the internet</source>
        <translation>دستگاه تا اینترنت</translation>
    </message>
    <message>
        <source>Connected — reachable from anywhere</source>
        <translation>متصل — از هر جایی در دسترس است</translation>
    </message>
    <message>
        <source>Not connected — no access from outside this network</source>
        <translation>متصل نیست — از بیرون این شبکه دسترسی نیست</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>فعلاً مشخص نیست</translation>
    </message>
    <message>
        <source>Turned off for this device</source>
        <translation>برای این دستگاه خاموش است</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>مودم</translation>
    </message>
    <message>
        <source>Responding</source>
        <translation>پاسخ می‌دهد</translation>
    </message>
    <message>
        <source>Not responding</source>
        <translation>پاسخ نمی‌دهد</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>سیم‌کارت</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>آماده</translation>
    </message>
    <message>
        <source>Not detected</source>
        <translation>شناسایی نشد</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>شبکه</translation>
    </message>
    <message>
        <source>Registered (roaming)</source>
        <translation>ثبت‌شده (رومینگ)</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>ثبت‌شده</translation>
    </message>
    <message>
        <source>No coverage</source>
        <translation>بدون آنتن</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>داده همراه</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>متصل نیست</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>آدرس IP</translation>
    </message>
    <message>
        <source>Assigned</source>
        <translation>اختصاص یافته</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>اختصاص نیافته</translation>
    </message>
    <message>
        <source>Last reported %1</source>
        <translation>آخرین گزارش %1</translation>
    </message>
    <message>
        <source>Last reported connections</source>
        <translation>آخرین اتصال‌های گزارش‌شده</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>اتصال‌ها</translation>
    </message>
    <message>
        <source>Reach</source>
        <translation>دسترسی</translation>
    </message>
    <message>
        <source>Cellular detail</source>
        <translation>جزئیات سیم‌کارت</translation>
    </message>
    <message>
        <source>Things to check</source>
        <translation>مواردی که باید بررسی کنید</translation>
    </message>
    <message>
        <source>Make sure the device is powered on.</source>
        <translation>مطمئن شوید دستگاه روشن است.</translation>
    </message>
    <message>
        <source>Check the device’s Wi‑Fi or Ethernet connection.</source>
        <translation>اتصال Wi‑Fi یا اترنت دستگاه را بررسی کنید.</translation>
    </message>
    <message>
        <source>Verify your phone has an active internet connection.</source>
        <translation>مطمئن شوید تلفن شما به اینترنت وصل است.</translation>
    </message>
    <message>
        <source>For direct control, connect your phone to the same Wi‑Fi network as the device.</source>
        <translation>برای کنترل مستقیم، تلفن خود را به همان شبکه Wi‑Fi دستگاه وصل کنید.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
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
        <translation>%1 در دسترس نیست</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>در دسترس نیست</translation>
    </message>
</context>
<context>
    <name>_DeviceActions</name>
    <message>
        <source>Unreachable: these open once the device is back.</source>
        <translation>در دسترس نیست: این‌ها پس از برگشتن دستگاه باز می‌شوند.</translation>
    </message>
</context>
<context>
    <name>_DeviceCard</name>
    <message>
        <source>Open device details</source>
        <translation>باز کردن جزئیات دستگاه</translation>
    </message>
    <message>
        <source>Collapse device information</source>
        <translation>بستن اطلاعات دستگاه</translation>
    </message>
    <message>
        <source>Expand device information</source>
        <translation>نمایش اطلاعات دستگاه</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>دستی</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>خودکار</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>نسخه فریمور</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>نسخه سخت‌افزار</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>نمایش</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>پنهان کردن</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>به‌روزرسانی</translation>
    </message>
</context>
<context>
    <name>_HomeLocationAssignmentSheet</name>
    <message>
        <source>Assign locations</source>
        <translation>تعیین مکان‌ها</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>افزودن مکان</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>هنوز مکانی ندارید</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>ایجاد مکان</translation>
    </message>
</context>
<context>
    <name>_LargeMetric</name>
    <message>
        <source>Favorite</source>
        <translation>علاقه‌مندی</translation>
    </message>
</context>
<context>
    <name>_LocationModulesSheet</name>
    <message>
        <source>Assign modules</source>
        <translation>تعیین ماژول‌ها</translation>
    </message>
    <message>
        <source>Search by name, ID or type</source>
        <translation>جستجو با نام، شناسه یا نوع</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>No modules available</source>
        <translation>ماژولی موجود نیست</translation>
    </message>
    <message>
        <source>No device matches &quot;%1&quot;.</source>
        <translation>هیچ دستگاهی با «%1» مطابقت ندارد.</translation>
    </message>
</context>
<context>
    <name>_LocationNameDialog</name>
    <message>
        <source>Rename location</source>
        <translation>تغییر نام مکان</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>ایجاد مکان</translation>
    </message>
    <message>
        <source>Location name</source>
        <translation>نام مکان</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>_ModuleCardHeader</name>
    <message>
        <source>Online</source>
        <translation>آنلاین</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>در دسترس نیست</translation>
    </message>
</context>
<context>
    <name>_PendingEnrollmentCard</name>
    <message>
        <source>Account setup pending</source>
        <translation>راه‌اندازی حساب در انتظار است</translation>
    </message>
    <message>
        <source>Completing account setup</source>
        <translation>در حال تکمیل راه‌اندازی حساب</translation>
    </message>
    <message>
        <source>Device added to your account</source>
        <translation>دستگاه به حساب شما اضافه شد</translation>
    </message>
    <message>
        <source>Device account</source>
        <translation>حساب دستگاه</translation>
    </message>
    <message>
        <source>Make sure your phone has internet, then return to the app. We will finish setup automatically. You can use local control in the meantime.</source>
        <translation>مطمئن شوید گوشی شما به اینترنت متصل است، سپس به برنامه برگردید. راه‌اندازی به‌طور خودکار کامل می‌شود. در این مدت می‌توانید از کنترل محلی استفاده کنید.</translation>
    </message>
    <message>
        <source>Checking device ownership and completing account setup…</source>
        <translation>در حال بررسی مالکیت دستگاه و تکمیل راه‌اندازی حساب…</translation>
    </message>
    <message>
        <source>The device is linked to your account. Remote control will be available when the device connects to the internet.</source>
        <translation>دستگاه به حساب شما متصل شد. کنترل از راه دور وقتی دستگاه به اینترنت وصل شود در دسترس خواهد بود.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account and remains owned by another account.</source>
        <translation>اتصال اینترنت فعال است. این دستگاه با حساب شما به اشتراک گذاشته شده و مالک آن حساب دیگری است.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to another account, so it was not added to your account.</source>
        <translation>اتصال اینترنت فعال است. این دستگاه متعلق به حساب دیگری است و به حساب شما اضافه نشد.</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but this device is not registered for account assignment. Please contact support.</source>
        <translation>اتصال اینترنت فعال است، اما این دستگاه برای اختصاص به حساب ثبت نشده است. لطفاً با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>Account setup could not be completed. Reconnect locally or scan the device’s QR code to try again. Contact support if this continues.</source>
        <translation>راه‌اندازی حساب کامل نشد. برای تلاش دوباره به‌صورت محلی وصل شوید یا کد QR دستگاه را اسکن کنید. اگر مشکل ادامه داشت با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>Automatic setup expired. Reconnect locally or scan the device’s QR code to start again.</source>
        <translation>مهلت راه‌اندازی خودکار به پایان رسید. برای شروع دوباره به‌صورت محلی وصل شوید یا کد QR دستگاه را اسکن کنید.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>_ReactiveDashboardAlerts</name>
    <message>
        <source>Important alerts</source>
        <translation>هشدارهای مهم</translation>
    </message>
</context>
<context>
    <name>_RoomNameDialog</name>
    <message>
        <source>Rename room</source>
        <translation>تغییر نام اتاق</translation>
    </message>
    <message>
        <source>Add room</source>
        <translation>افزودن اتاق</translation>
    </message>
    <message>
        <source>Room name</source>
        <translation>نام اتاق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>_RoomPanel</name>
    <message>
        <source>Room options</source>
        <translation>گزینه‌های اتاق</translation>
    </message>
    <message>
        <source>Rename room</source>
        <translation>تغییر نام اتاق</translation>
    </message>
    <message>
        <source>Delete room</source>
        <translation>حذف اتاق</translation>
    </message>
    <message>
        <source>Room is empty</source>
        <translation>اتاق خالی است</translation>
    </message>
    <message>
        <source>Add dashboard items to this room from the Add menu.</source>
        <translation>از منوی افزودن، موارد داشبورد را به این اتاق اضافه کنید.</translation>
    </message>
</context>
<context>
    <name>_SceneChip</name>
    <message>
        <source>This scene has no id, so it cannot be run.</source>
        <translation>این سناریو شناسه ندارد و اجرا نمی‌شود.</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>سناریو</translation>
    </message>
</context>
<context>
    <name>_SectionManagerTile</name>
    <message>
        <source>Move up</source>
        <translation>انتقال به بالا</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>انتقال به پایین</translation>
    </message>
</context>
<context>
    <name>_SecurityModuleCard</name>
    <message>
        <source>Siren</source>
        <translation>آژیر</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>_UnreachableBadge</name>
    <message>
        <source>Unreachable</source>
        <translation>در دسترس نیست</translation>
    </message>
</context>
<context>
    <name>_UnreachablePill</name>
    <message>
        <source>Unreachable</source>
        <translation>در دسترس نیست</translation>
    </message>
</context>
<context>
    <name>_WaterModuleCard</name>
    <message>
        <source>Water level</source>
        <translation>سطح آب</translation>
    </message>
    <message>
        <source>No water value is available yet.</source>
        <translation>هنوز مقداری برای آب موجود نیست.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>_WateringModuleCard</name>
    <message>
        <source>Enabled</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>No watering schedules are configured.</source>
        <translation>هیچ زمان‌بندی آبیاری تنظیم نشده است.</translation>
    </message>
</context>
<context>
    <name>_WorkspacePickerSheetState</name>
    <message>
        <source>Search by name, ID or type</source>
        <translation>جستجو با نام، شناسه یا نوع</translation>
    </message>
    <message>
        <source>Location order</source>
        <translation>ترتیب مکان</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Online first</source>
        <translation>آنلاین‌ها اول</translation>
    </message>
    <message>
        <source>Recently used</source>
        <translation>اخیراً استفاده‌شده</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>دستگاه‌ها</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>مرتب‌سازی</translation>
    </message>
    <message>
        <source>Manage locations</source>
        <translation>مدیریت مکان‌ها</translation>
    </message>
    <message>
        <source>No other devices here.</source>
        <translation>دستگاه دیگری اینجا نیست.</translation>
    </message>
    <message>
        <source>No device matches &quot;%1&quot;.</source>
        <translation>هیچ دستگاهی با «%1» مطابقت ندارد.</translation>
    </message>
</context>
</TS>
