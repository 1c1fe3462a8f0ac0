<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AboutForm</name>
    <message>
        <location filename="../code/app/src/about_form.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>DetailsForm</name>
    <message>
        <location filename="../code/app/src/details_form.ui" line="+14"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <location filename="../code/ui_wrapper/src/file_dialog.ui" line="+14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+87"/>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <location line="+329"/>
        <source>Location:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>WorkSpace</source>
        <translation>WorkSpace</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Temporary</source>
        <translation>Temporary</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>File name:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>File filter:</source>
        <translation>File filter:</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../code/ui_wrapper/src/file_dialog.cpp" line="+335"/>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../code/ui_wrapper/src/file_dialog.cpp" line="-2"/>
        <location line="+2"/>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../code/ui_wrapper/src/file_dialog.cpp" line="-80"/>
        <location line="+21"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="-21"/>
        <location line="+21"/>
        <source>No longer exists</source>
        <translation>No longer exists</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+113"/>
        <location line="+50"/>
        <location line="+6"/>
        <location line="+103"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="-272"/>
        <source>Unable to change to parent directory.</source>
        <translation>Unable to change to parent directory.</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <location line="+33"/>
        <location line="+22"/>
        <source>Are you sure to overwrite the existing file</source>
        <translation>Are you sure to overwrite the existing file</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+159"/>
        <source>Input cannot be empty</source>
        <translation>Input cannot be empty</translation>
    </message>
    <message>
        <location line="-109"/>
        <source>Operation not supported.</source>
        <translation>Operation not supported.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Duplicate targets cannot be pasted.</source>
        <translation>Duplicate targets cannot be pasted.</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Are you sure to delete</source>
        <translation>Are you sure to delete</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please enter the name of the new folder</source>
        <translation>Please enter the name of the new folder</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Input new name</source>
        <translation>Input new name</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please enter the new name</source>
        <translation>Please enter the new name</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>FramelessWidget</name>
    <message>
        <location filename="../code/ui_wrapper/src/frameless_widget.ui" line="+14"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>title</source>
        <translation>title</translation>
    </message>
</context>
<context>
    <name>HomeForm</name>
    <message>
        <location filename="../code/app/src/home_form.ui" line="+9"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+93"/>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>Start Test</source>
        <translation>Start Test</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Result:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Save report</source>
        <translation>Save report</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>No test：</source>
        <translation>No test：</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Pass test：</source>
        <translation>Pass test：</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Warning：</source>
        <translation>Warning：</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>NG：</source>
        <translation>NG：</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Test item</source>
        <translation>Test item</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
</context>
<context>
    <name>LogForm</name>
    <message>
        <location filename="../code/app/src/log_form.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Msg</source>
        <translation>Msg</translation>
    </message>
</context>
<context>
    <name>LoginForm</name>
    <message>
        <location filename="../code/app/src/login_form.ui" line="+7"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Welcome</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Please enter your name</source>
        <translation>Please enter your name</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Test scene</source>
        <translation>Test scene</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Factory mode(Auto)</source>
        <translation>Factory mode(Auto)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Live mode(Manual)</source>
        <translation>Live mode(Manual)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>I/O auto test</source>
        <translation>I/O auto test</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Robot run test</source>
        <translation>Robot run test</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <location filename="../code/ui_wrapper/src/message_box.cpp" line="+39"/>
        <location line="+223"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="-222"/>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SaveAll</source>
        <translation>SaveAll</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>YesToAll</source>
        <translation>YesToAll</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NoToAll</source>
        <translation>NoToAll</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Abort</source>
        <translation>Abort</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignore</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RestoreDefaults</source>
        <translation>RestoreDefaults</translation>
    </message>
    <message>
        <location filename="../code/ui_wrapper/src/message_box.ui" line="+14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
</context>
<context>
    <name>ProgressMessageBox</name>
    <message>
        <location filename="../code/ui_wrapper/src/progress_message_box.ui" line="+14"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../code/ui_wrapper/src/progress_message_box.cpp" line="+157"/>
        <source>Finished</source>
        <translation>Finished</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../code/test_items/src/test_item_interface.cpp" line="+18"/>
        <source>No Test</source>
        <comment>test_item</comment>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Testing</source>
        <comment>test_item</comment>
        <translation>Testing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pass Test</source>
        <comment>test_item</comment>
        <translation>Pass Test</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warning</source>
        <comment>test_item</comment>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NG</source>
        <comment>test_item</comment>
        <translation>NG</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <location filename="../code/app/src/home_form.cpp" line="+32"/>
        <source>Robot and Controller</source>
        <comment>test_item</comment>
        <translation>Robot and Controller</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot</source>
        <comment>test_item</comment>
        <translation>Robot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <comment>test_item</comment>
        <translation>Controller</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Robot and Controller</source>
        <translation>Robot and Controller</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot</source>
        <translation>Robot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <location filename="../code/app/src/lazy_table_widget.cpp" line="+336"/>
        <source>Already uploaded</source>
        <comment>report_upload_status</comment>
        <translation>Already uploaded</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not uploaded</source>
        <comment>report_upload_status</comment>
        <translation>Not uploaded</translation>
    </message>
</context>
<context>
    <name>ReportForm</name>
    <message>
        <location filename="../code/app/src/report_form.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>View Report</source>
        <translation>View Report</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Upload Status:</source>
        <translation>Upload Status:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Already uploaded</source>
        <translation>Already uploaded</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not uploaded</source>
        <translation>Not uploaded</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Test Object:</source>
        <translation>Test Object:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Robot and Controller</source>
        <translation>Robot and Controller</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot</source>
        <translation>Robot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Delete all uploaded reports</source>
        <translation>Delete all uploaded reports</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Complete All Reports Upload</source>
        <translation>Complete All Reports Upload</translation>
    </message>
</context>
<context>
    <name>SettingForm</name>
    <message>
        <location filename="../code/app/src/setting_form.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Test object:</source>
        <translation>Test object:</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Modify the test object, the homepage software test items will be reloaded</source>
        <translation>Modify the test object, the homepage software test items will be reloaded</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>ToastForm</name>
    <message>
        <location filename="../code/ui_wrapper/src/toast_form.ui" line="+26"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>Tovex</name>
    <message>
        <location filename="../code/app/src/tovex.ui" line="+7"/>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Return</source>
        <translation>Return</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Io auto test</source>
        <translation>Io auto test</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Robot run</source>
        <translation>Robot run</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>View report</source>
        <translation>View report</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::AboutForm</name>
    <message>
        <location filename="../code/app/src/about_form.cpp" line="+23"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Version: %1+%2</source>
        <translation>Version: %1+%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SDK Version: %1</source>
        <translation>SDK Version: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Build on %1 %2</source>
        <translation>Build on %1 %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copyright (C) %1 Kovo Robotics Co., Ltd. All rights reserved.</source>
        <translation>Copyright (C) %1 Kovo Robotics Co., Ltd. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::HomeForm</name>
    <message>
        <location filename="../code/app/src/exam_report.cpp" line="+171"/>
        <source>Exam username: %1<byte value="xd"/>
</source>
        <translation>Exam username: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Report generation time: %1<byte value="xd"/>
</source>
        <translation>Report generation time: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Robot type: %1<byte value="xd"/>
</source>
        <translation>Robot type: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Missing robot serial number</source>
        <translation>Missing robot serial number</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Control box type: %1<byte value="xd"/>
</source>
        <translation>Control box type: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Missing control box serial number</source>
        <translation>Missing control box serial number</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tovex version: %1+%2<byte value="xd"/>
</source>
        <translation>Tovex version: %1+%2<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>KOVO version: %1<byte value="xd"/>
</source>
        <translation>KOVO version: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OEM version: %1<byte value="xd"/>
</source>
        <translation>OEM version: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Plugins version: %1<byte value="xd"/>
</source>
        <translation>Plugins version: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Joints model_type info: %1<byte value="xd"/>
</source>
        <translation>Joints model_type info: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot firmware version: %1<byte value="xd"/>
</source>
        <translation>Robot firmware version: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Control box firmware version: %1<byte value="xd"/>
</source>
        <translation>Control box firmware version: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Overview of exam results</source>
        <translation>Overview of exam results</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Details:<byte value="xd"/>
</source>
        <translation>Details:<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Report &apos;%1&apos; open failed: %2</source>
        <translation>Report &apos;%1&apos; open failed: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Report &apos;%1&apos; write failed: %2</source>
        <translation>Report &apos;%1&apos; write failed: %2</translation>
    </message>
    <message>
        <location line="+16"/>
        <location filename="../code/app/src/home_form.cpp" line="+70"/>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The tovex file has been generated</source>
        <translation>The tovex file has been generated</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The controller exam file has been generated</source>
        <translation>The controller exam file has been generated</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The robot and controller exam file has been generated</source>
        <translation>The robot and controller exam file has been generated</translation>
    </message>
    <message>
        <location filename="../code/app/src/home_form.cpp" line="+1"/>
        <source>The robot could not be powered off at the end of the exam and is still connected. Power it off before leaving it.</source>
        <translation>The robot could not be powered off at the end of the exam and is still connected. Power it off before leaving it.</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+280"/>
        <source>Test progress: %p%(%1/%2)</source>
        <translation>Test progress: %p%(%1/%2)</translation>
    </message>
    <message>
        <location line="-214"/>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::LazyTableWidget</name>
    <message>
        <location filename="../code/app/src/lazy_table_widget.cpp" line="-259"/>
        <source>Report name</source>
        <translation>Report name</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Uoload status</source>
        <translation>Upload status</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Action</source>
        <translation>Action</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::LoginForm</name>
    <message>
        <location filename="../code/app/src/login_form.cpp" line="+19"/>
        <source>Exam Login</source>
        <translation>Exam Login</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::RelmoHelper</name>
    <message>
        <location filename="../code/manager/src/relmo_helper.cpp" line="+179"/>
        <source>Access to robot failed, There are no valid robot models.</source>
        <translation>Access to robot failed, There are no valid robot models.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::ReportForm</name>
    <message>
        <location filename="../code/app/src/report_form.cpp" line="+145"/>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete %1 reports whose names are on DingTalk Drive from this computer?</source>
        <translation>Delete %1 reports whose names are on DingTalk Drive from this computer?</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Uploaded</source>
        <translation>Uploaded</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Complete All Reports Upload</source>
        <translation>Complete All Reports Upload</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fetching data from DingTalk Drive</source>
        <translation>Fetching data from DingTalk Drive</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Upload all missing reports to DingTalk Drive. If there are many reports to upload, this process may take a while. Please be patient.</source>
        <translation>Upload all missing reports to DingTalk Drive. If there are many reports to upload, this process may take a while. Please be patient.</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+102"/>
        <source>Successfully uploaded all missing reports to DingTalk Drive.</source>
        <translation>Successfully uploaded all missing reports to DingTalk Drive.</translation>
    </message>
    <message>
        <location line="-55"/>
        <source>Upload failed</source>
        <translation>Upload failed</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Upload complete</source>
        <translation>Upload complete</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Upload to DingTalk Drive timed out. Please check your network and try uploading again.</source>
        <translation>Upload to DingTalk Drive timed out. Please check your network and try uploading again.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::SettingForm</name>
    <message>
        <location filename="../code/app/src/setting_form.cpp" line="+49"/>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Do you want to save it ?</source>
        <translation>Do you want to save it ?</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::TaskWorker</name>
    <message>
        <location filename="../code/manager/src/upload_data.cpp" line="+72"/>
        <source>Failed to start process</source>
        <translation>Failed to start process</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Process execution timeout or error.</source>
        <translation>Process execution timeout or error.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Process execution failed with exit status</source>
        <translation>Process execution failed with exit status</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Process execution failed with exit code</source>
        <translation>Process execution failed with exit code</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::TestManager</name>
    <message>
        <location filename="../code/app/src/test_manager.cpp" line="+150"/>
        <location line="+6"/>
        <source>Testing. Skip.</source>
        <translation>Testing. Skip.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Test start.</source>
        <translation>Test start.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Test end.</source>
        <translation>Test end.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::Tovex</name>
    <message>
        <location filename="../code/app/src/tovex.cpp" line="+39"/>
        <source>NoController</source>
        <comment>RobotModeType</comment>
        <translation>NoController</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disconnected</source>
        <comment>RobotModeType</comment>
        <translation>Disconnected</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ConfirmSafety</source>
        <comment>RobotModeType</comment>
        <translation>ConfirmSafety</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Booting</source>
        <comment>RobotModeType</comment>
        <translation>Booting</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PowerOff</source>
        <comment>RobotModeType</comment>
        <translation>PowerOff</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PowerOn</source>
        <comment>RobotModeType</comment>
        <translation>PowerOn</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Idle</source>
        <comment>RobotModeType</comment>
        <translation>Idle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BrakeReleasing</source>
        <comment>RobotModeType</comment>
        <translation>BrakeReleasing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BackDrive</source>
        <comment>RobotModeType</comment>
        <translation>BackDrive</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Running</source>
        <comment>RobotModeType</comment>
        <translation>Running</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maintaince</source>
        <comment>RobotModeType</comment>
        <translation>Maintaince</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <comment>RobotModeType</comment>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PowerOffing</source>
        <comment>RobotModeType</comment>
        <translation>PowerOffing</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Undefined</source>
        <comment>RobotModeType</comment>
        <translation>Undefined</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>SafetyModeType</comment>
        <translation>Undefined</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal</source>
        <comment>SafetyModeType</comment>
        <translation>Normal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ReducedMode</source>
        <comment>SafetyModeType</comment>
        <translation>ReducedMode</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recovery</source>
        <comment>SafetyModeType</comment>
        <translation>Recovery</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Violation</source>
        <comment>SafetyModeType</comment>
        <translation>Violation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ProtectiveStop</source>
        <comment>SafetyModeType</comment>
        <translation>ProtectiveStop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SafeguardStop</source>
        <comment>SafetyModeType</comment>
        <translation>SafeguardStop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SystemEmergencyStop</source>
        <comment>SafetyModeType</comment>
        <translation>SystemEmergencyStop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RobotEmergencyStop</source>
        <comment>SafetyModeType</comment>
        <translation>RobotEmergencyStop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fault</source>
        <comment>SafetyModeType</comment>
        <translation>Fault</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Please restart interface board before continuing with the operation.</source>
        <translation>Please restart interface board before continuing with the operation.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please unlock protective stop before continuing with the operation.</source>
        <translation>Please unlock protective stop before continuing with the operation.</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Tovex</source>
        <translation>Tovex</translation>
    </message>
    <message>
        <location line="+127"/>
        <source>Robot mode changed:</source>
        <translation>Robot mode changed:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Safety mode changed:</source>
        <translation>Safety mode changed:</translation>
    </message>
</context>
</TS>
