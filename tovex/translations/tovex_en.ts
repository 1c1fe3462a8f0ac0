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
    <name>BluetoothTestItem</name>
    <message>
        <location filename="../code/test_items/src/bluetooth_test_item.ui" line="+50"/>
        <source>The system bluetooth service check:</source>
        <translation>The system bluetooth service check:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
</context>
<context>
    <name>ConnectTestItem</name>
    <message>
        <location filename="../code/test_items/src/connect_test_item.ui" line="+50"/>
        <source>Connection successful:</source>
        <translation>Connection successful:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>KOVO version:</source>
        <translation>KOVO version:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>OEM version:</source>
        <translation>OEM version:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Setup env version:</source>
        <translation>Setup env version:</translation>
    </message>
</context>
<context>
    <name>ControlBoxTimeTestItem</name>
    <message>
        <location filename="../code/test_items/src/control_box_time_test_item.ui" line="+50"/>
        <source>Control box time is accurate:</source>
        <translation>Control box time is accurate:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Control box time:</source>
        <translation>Control box time:</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Local time:</source>
        <translation>Local time:</translation>
    </message>
</context>
<context>
    <name>CpuPerformanceTestItem</name>
    <message>
        <location filename="../code/test_items/src/cpu_performance_test_item.ui" line="+50"/>
        <source>The scaling of the system CPU is configured as performance and meets the requirements:</source>
        <translation>The scaling of the system CPU is configured as performance and meets the requirements:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
</context>
<context>
    <name>DHTestItem</name>
    <message>
        <location filename="../code/test_items/src/dh_test_item.ui" line="+50"/>
        <source>The DH parameter compensation value has been written and meets the specifications:</source>
        <translation>The DH parameter compensation value has been written and meets the specifications:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>DH parameter</source>
        <translation>DH parameter</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Theory</source>
        <translation>Theory</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Real</source>
        <translation>Real</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Errors</source>
        <translation>Errors</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Theta</source>
        <translation>Theta</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Beta</source>
        <translation>Beta</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Alpha</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 1</source>
        <translation>Joint 1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 2</source>
        <translation>Joint 2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 3</source>
        <translation>Joint 3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 4</source>
        <translation>Joint 4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 5</source>
        <translation>Joint 5</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 6</source>
        <translation>Joint 6</translation>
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
    <name>EnableCollisionDetectionTestItem</name>
    <message>
        <location filename="../code/test_items/src/enable_collision_detection_test_item.ui" line="+53"/>
        <source>Enable collision detection, write threshold to base and compliant with specifications:</source>
        <translation>Enable collision detection, write threshold to base and compliant with specifications:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Collision threshold: </source>
        <translation>Collision threshold: </translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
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
    <name>FrictionTestItem</name>
    <message>
        <location filename="../code/test_items/src/friction_test_item.ui" line="+50"/>
        <source>Friction</source>
        <translation>Friction</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+133"/>
        <source>Joint 1</source>
        <translation>Joint 1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 2</source>
        <translation>Joint 2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 3</source>
        <translation>Joint 3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 4</source>
        <translation>Joint 4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 5</source>
        <translation>Joint 5</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 6</source>
        <translation>Joint 6</translation>
    </message>
</context>
<context>
    <name>GearMotorTestItem</name>
    <message>
        <location filename="../code/test_items/src/gear_motor_test_item.ui" line="+50"/>
        <source>Gear and motor have been written and comply with specifications:</source>
        <translation>Gear and motor have been written and comply with specifications:</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>Electrical Machinery</source>
        <translation>Electrical Machinery</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Harmonic</source>
        <translation>Harmonic</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Torque Coe</source>
        <translation>Torque Coe</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>J1</source>
        <translation>J1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>J2</source>
        <translation>J2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>J3</source>
        <translation>J3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>J4</source>
        <translation>J4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>J5</source>
        <translation>J5</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>J6</source>
        <translation>J6</translation>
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
    <name>IoAutoTestForm</name>
    <message>
        <location filename="../code/app/src/io_auto_test_form.ui" line="+14"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Two robots test each other, one is the master, the other is the slave, which can be selected through the interface. The IO of the master and slave devices are connected to each other, the master device is the test device, and the slave device is the tested device. We assume that the IO of the master device is normal, and the IO of the slave device (the tested device) may have problems.

After connecting the master and slave robots, and the two control cabinets must be of the same type, the test can be carried out.</source>
        <translation>Two robots test each other, one is the master, the other is the slave, which can be selected through the interface. The IO of the master and slave devices are connected to each other, the master device is the test device, and the slave device is the tested device. We assume that the IO of the master device is normal, and the IO of the slave device (the tested device) may have problems.

After connecting the master and slave robots, and the two control cabinets must be of the same type, the test can be carried out.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Robot-Robot test IO</source>
        <translation>Robot-Robot test IO</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Robot-PLC test IO</source>
        <translation>Robot-PLC test IO</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Start Test</source>
        <translation>Start Test</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Master Robot</source>
        <translation>Master Robot</translation>
    </message>
    <message>
        <location line="+71"/>
        <location line="+219"/>
        <location line="+237"/>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <location line="-393"/>
        <location line="+219"/>
        <source>Control Box:</source>
        <translation>Control Box:</translation>
    </message>
    <message>
        <location line="-212"/>
        <location line="+219"/>
        <location line="+237"/>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <location line="-427"/>
        <location line="+219"/>
        <location line="+237"/>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location line="-407"/>
        <source>Slave Robot</source>
        <translation>Slave Robot</translation>
    </message>
    <message>
        <location line="+237"/>
        <source>PLC</source>
        <translation>PLC</translation>
    </message>
    <message>
        <location line="+134"/>
        <source>PLC:</source>
        <translation>PLC:</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>Config</source>
        <translation>Config</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Network timeout Settings:</source>
        <translation>Network timeout Settings:</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>30</source>
        <translation>30</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Voltage deviation:</source>
        <translation>Voltage deviation:</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+40"/>
        <source>0.1</source>
        <translation>0.1</translation>
    </message>
    <message>
        <location line="-33"/>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Current deviation:</source>
        <translation>Current deviation:</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>mA</source>
        <translation>mA</translation>
    </message>
    <message>
        <location line="+93"/>
        <source>Explain</source>
        <translation>Explain</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>No test</source>
        <translation>No test</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Pass test</source>
        <translation>Pass test</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>NG</source>
        <translation>NG</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Return</source>
        <translation>Return</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Save report</source>
        <translation>Save report</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>Safety IO</source>
        <translation>Safety IO</translation>
    </message>
    <message>
        <location line="+84"/>
        <source>General IO</source>
        <translation>General IO</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Testing</source>
        <translation>Testing</translation>
    </message>
    <message>
        <location line="+26"/>
        <location line="+14"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>/</source>
        <translation>/</translation>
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
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
</context>
<context>
    <name>MarluConflictTestItem</name>
    <message>
        <location filename="../code/test_items/src/marlu_conflict_test_item.ui" line="+50"/>
        <source>WiredMarlu and WebMarlu do not conflict:</source>
        <translation>WiredMarlu and WebMarlu do not conflict:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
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
    <name>PowerOnTestItem</name>
    <message>
        <location filename="../code/test_items/src/power_on_test_item.ui" line="+50"/>
        <source>Power on successful:</source>
        <translation>Power on successful:</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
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
    <name>RTKernelTestItem</name>
    <message>
        <location filename="../code/test_items/src/rt_kernel_test_item.ui" line="+53"/>
        <source>The system is real-time kernel:</source>
        <translation>The system is real-time kernel:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
</context>
<context>
    <name>ReleaseBrakesTestItem</name>
    <message>
        <location filename="../code/test_items/src/release_brakes_test_item.ui" line="+53"/>
        <source>Release the brake successfully:</source>
        <translation>Release the brake successfully:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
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
        <location line="+19"/>
        <source>View Report</source>
        <translation>View Report</translation>
    </message>
    <message>
        <location line="+31"/>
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
        <location line="-35"/>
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
    <name>RobotPoseTestItem</name>
    <message>
        <location filename="../code/test_items/src/robot_pose_test_item.ui" line="+50"/>
        <source>The robot installation posture has been written and conforms to the specification</source>
        <translation>The robot installation posture has been written and conforms to the specification</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Gravity:</source>
        <translation>Gravity:</translation>
    </message>
</context>
<context>
    <name>RobotTypeTestItem</name>
    <message>
        <location filename="../code/test_items/src/robot_type_test_item.ui" line="+50"/>
        <source>Forces the validation of the specified robot type:</source>
        <translation>Forces the validation of the specified robot type:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>none</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>SerialNumberTestItem</name>
    <message>
        <location filename="../code/test_items/src/serial_number_test_item.ui" line="+50"/>
        <source>The correct serial number has been written:</source>
        <translation>The correct serial number has been written:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Robot tips:</source>
        <translation>Robot tips:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Robot serial number:</source>
        <translation>Robot serial number:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Controlbox tips:</source>
        <translation>Controlbox tips:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Controlbox serial number:</source>
        <translation>Controlbox serial number:</translation>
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
    <name>VersionUUIDTestItem</name>
    <message>
        <location filename="../code/test_items/src/version_uuid_test_item.ui" line="+50"/>
        <source>Version information/UUID written and compliant with specifications:</source>
        <translation>Version information/UUID written and compliant with specifications:</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+69"/>
        <location line="+112"/>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <location line="-107"/>
        <location line="+112"/>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <location line="-107"/>
        <location line="+112"/>
        <source>UUID</source>
        <translation>UUID</translation>
    </message>
    <message>
        <location line="-107"/>
        <location line="+112"/>
        <source>Boot</source>
        <translation>Boot</translation>
    </message>
    <message>
        <location line="-107"/>
        <source>Joint 1</source>
        <translation>Joint 1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 2</source>
        <translation>Joint 2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 3</source>
        <translation>Joint 3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 4</source>
        <translation>Joint 4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 5</source>
        <translation>Joint 5</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 6</source>
        <translation>Joint 6</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Tool</source>
        <translation>Tool</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Master board firmware</source>
        <translation>Master board firmware</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Slave board firmware</source>
        <translation>Slave board firmware</translation>
    </message>
</context>
<context>
    <name>WiredMarluTestItem</name>
    <message>
        <location filename="../code/test_items/src/wired_marlu_test_item.ui" line="+50"/>
        <source>WiredMarlu is already running:</source>
        <translation>WiredMarlu is already running:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Plugins version:</source>
        <translation>Plugins version:</translation>
    </message>
</context>
<context>
    <name>WirelessTestItem</name>
    <message>
        <location filename="../code/test_items/src/wireless_test_item.ui" line="+50"/>
        <source>WebMarlu is already running:</source>
        <translation>WebMarlu is already running:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
</context>
<context>
    <name>WirelessWifiTestItem</name>
    <message>
        <location filename="../code/test_items/src/wireless_wifi_test_item.ui" line="+53"/>
        <source>Wireless network compliance:</source>
        <translation>Wireless network compliance:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>No Test</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>SSID:</source>
        <translation>SSID:</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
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
    <name>kovo::tovex::BluetoothTestItem</name>
    <message>
        <location filename="../code/test_items/src/bluetooth_test_item.cpp" line="+20"/>
        <source>The system bluetooth service check</source>
        <translation>The system bluetooth service check</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bluetooth service</source>
        <translation>Bluetooth service</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+14"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The system bluetooth service is closed.</source>
        <translation>The system bluetooth service is closed.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Robot login failed.</source>
        <translation>Robot login failed.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The KOVO version does not support this bluetooth test item. The minimum supported versions are 0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 .</source>
        <translation>The KOVO version does not support this bluetooth test item. The minimum supported versions are 0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 .</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The system bluetooth service is opened. Please close bluetooth service.</source>
        <translation>The system bluetooth service is opened. Please close bluetooth service.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The system bluetooth service lookup command error. Please initialize the system.</source>
        <translation>The system bluetooth service lookup command error. Please initialize the system.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::ConnectTestItem</name>
    <message>
        <location filename="../code/test_items/src/connect_test_item.cpp" line="+49"/>
        <source>Connection successful</source>
        <translation>Connection successful</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>No OEM</source>
        <translation>No OEM</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+15"/>
        <source>IP: %1, Port: %2.</source>
        <translation>IP: %1, Port: %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Setup env version: %1.</source>
        <translation>Setup env version: %1.</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>zorv_control not started: %1.</source>
        <translation>zorv_control not started: %1.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>SDK version unmatch.</source>
        <translation>SDK version unmatch.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failed to connecet to port %1. Please check port again.</source>
        <translation>Failed to connecet to port %1. Please check port again.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Login failed!</source>
        <translation>Login failed!</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::ControlBoxTimeTestItem</name>
    <message>
        <location filename="../code/test_items/src/control_box_time_test_item.cpp" line="+30"/>
        <source>Control box time is accurate</source>
        <translation>Control box time is accurate</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controlbox time</source>
        <translation>Controlbox time</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Control box time: %1, Local time: %2</source>
        <translation>Control box time: %1, Local time: %2</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Robot login failed.</source>
        <translation>Robot login failed.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Control box time is invalid.</source>
        <translation>Control box time is invalid.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The time difference between the control box and the local time is greater than 2 seconds.</source>
        <translation>The time difference between the control box and the local time is greater than 2 seconds.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Time zone CST is not unique.</source>
        <translation>Time zone CST is not unique.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The time zone of the control box is different from the local time zone.</source>
        <translation>The time zone of the control box is different from the local time zone.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::CpuPerformanceTestItem</name>
    <message>
        <location filename="../code/test_items/src/cpu_performance_test_item.cpp" line="+30"/>
        <source>CPU&apos;s scalang-governor configuration is performance</source>
        <translation>CPU&apos;s scalang-governor configuration is performance</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cpu Performance</source>
        <translation>Cpu Performance</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+14"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The CPU&apos;s scalang-governor configuration is set to performance.</source>
        <translation>The CPU&apos;s scalang-governor configuration is set to performance.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Robot not login.</source>
        <translation>Robot not login.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The KOVO version does not support this cpu_performance test item. The minimum supported versions are 0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 .</source>
        <translation>The KOVO version does not support this cpu_performance test item. The minimum supported versions are 0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 .</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>CPU&apos;s scalang-governor configuration is not performance. Please initialize the system.</source>
        <translation>CPU&apos;s scalang-governor configuration is not performance. Please initialize the system.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::DHTestItem</name>
    <message>
        <location filename="../code/test_items/src/dh_test_item.cpp" line="+64"/>
        <source>The DH parameter compensation value has been written and meets the specifications</source>
        <translation>The DH parameter compensation value has been written and meets the specifications</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DH parameter</source>
        <translation>DH parameter</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Theory:</source>
        <translation>Theory:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fact:</source>
        <translation>Fact:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Errors:</source>
        <translation>Errors:</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Joint %1, Errors DH parameters %2 is failed!</source>
        <translation>Joint %1, Errors DH parameters %2 is failed!</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Robot not login.</source>
        <translation>Robot not login.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The DH parameter obtained is empty.</source>
        <translation>The DH parameter obtained is empty.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The DH parameter obtained is incomplete.</source>
        <translation>The DH parameter obtained is incomplete.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Real DH parameters is all zeros!</source>
        <translation>Real DH parameters is all zeros!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Theory DH parameters is all zeros!</source>
        <translation>Theory DH parameters is all zeros!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Errors DH parameters is all zeros!</source>
        <translation>Errors DH parameters is all zeros!</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::EnableCollisionDetectionTestItem</name>
    <message>
        <location filename="../code/test_items/src/enable_collision_detection_test_item.cpp" line="+32"/>
        <source>Enable collision detection, write threshold to base and compliant with specifications</source>
        <translation>Enable collision detection, write threshold to base and compliant with specifications</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Collision detection</source>
        <translation>Collision detection</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Collision threshold: %1.</source>
        <translation>Collision threshold: %1.</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+18"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The new protocol control box has collision detection enabled.</source>
        <translation>The new protocol control box has collision detection enabled.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The old protocol control box has not enabled collision detection.</source>
        <translation>The old protocol control box has not enabled collision detection.</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Robot login failed.</source>
        <translation>Robot login failed.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.115 and 0.29.2-beta.19.</source>
        <translation>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.115 and 0.29.2-beta.19.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The new protocol control box has not enabled collision detection.</source>
        <translation>The new protocol control box has not enabled collision detection.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The collision detection threshold is not written to the base.</source>
        <translation>The collision detection threshold is not written to the base.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The old protocol control box has collision detection enabled.</source>
        <translation>The old protocol control box has collision detection enabled.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::FrictionTestItem</name>
    <message>
        <location filename="../code/test_items/src/friction_test_item.cpp" line="+104"/>
        <source>Friction parameters have been written and conform to specifications</source>
        <translation>Friction parameters have been written and conform to specifications</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+24"/>
        <source>Friction</source>
        <translation>Friction</translation>
    </message>
    <message>
        <location line="+92"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Robot not login.</source>
        <translation>Robot not login.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>The old protocol robotic arm cannot read the friction parameters</source>
        <translation>The old protocol robotic arm cannot read the friction parameters</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Json error: %1.</source>
        <translation>Json error: %1.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The number of friction data does not match the number of joint Dof.</source>
        <translation>The number of friction data does not match the number of joint Dof.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Friction data numbers is error.</source>
        <translation>Friction data numbers is error.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The joint_max_velocity size:%1 or joint_max_torque size:%2 is less than array size:%3</source>
        <translation>The joint_max_velocity size:%1 or joint_max_torque size:%2 is less than array size:%3</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The robot description was not read, so the friction data were not checked against the joint limits.</source>
        <translation>The robot description was not read, so the friction data were not checked against the joint limits.</translation>
    </message>
    <message>
        <location line="+28"/>
        <location line="+3"/>
        <source>Friction data for joint %1 is not compliant</source>
        <translation>Friction data for joint %1 is not compliant</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>and the c1 and c2 of joint %1 are not all 0</source>
        <translation>and the c1 and c2 of joint %1 are not all 0</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The c1 and c2 of joint %1 are not all 0</source>
        <translation>The c1 and c2 of joint %1 are not all 0</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::GearMotorTestItem</name>
    <message>
        <location filename="../code/test_items/src/gear_motor_test_item.cpp" line="+98"/>
        <source>Gear and motor have been written and comply with specifications</source>
        <translation>Gear and motor have been written and comply with specifications</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gear/Motor</source>
        <translation>Gear/Motor</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Joint Number</source>
        <translation>Joint Number</translation>
    </message>
    <message>
        <location line="+73"/>
        <location line="+22"/>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Motor:</source>
        <translation>Motor:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Gear:</source>
        <translation>Gear:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Torque Coe:</source>
        <translation>Torque Coe:</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The old protocol robotic arm cannot read the gear/motor parameters</source>
        <translation>The old protocol robotic arm cannot read the gear/motor parameters</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>No motor related information obtained</source>
        <translation>No motor related information obtained</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown motor type</source>
        <translation>Unknown motor type</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Undefined.</source>
        <translation>Motor Undefined.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No gear related information obtained</source>
        <translation>No gear related information obtained</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown gear type</source>
        <translation>Unknown gear type</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gear Undefined.</source>
        <translation>Gear Undefined.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The torque coefficients cannot be checked: the robot description was not read.</source>
        <translation>The torque coefficients cannot be checked: the robot description was not read.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The torque coefficients cannot be checked: the robot description gives none for these joints.</source>
        <translation>The torque coefficients cannot be checked: the robot description gives none for these joints.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.100 and 0.29.2-beta.10.</source>
        <translation>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.100 and 0.29.2-beta.10.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The torque coefficients for joints %1 are different from those in the robot configuration file.</source>
        <translation>The torque coefficients for joints %1 are different from those in the robot configuration file.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The torque coefficient error of joint %1 is more than 20%.</source>
        <translation>The torque coefficient error of joint %1 is more than 20%.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The torque coefficients in the configuration file are</source>
        <translation>The torque coefficients in the configuration file are</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::HomeForm</name>
    <message>
        <location filename="../code/app/src/exam_report.cpp" line="+158"/>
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
    <message>
        <source>There is no exam result to save. Start an exam, then save its report.</source>
        <translation>There is no exam result to save. Start an exam, then save its report.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::IoAutoTestForm</name>
    <message>
        <location filename="../code/app/src/io_auto_test_form.cpp" line="+276"/>
        <location line="+17"/>
        <location line="+10"/>
        <location line="+7"/>
        <location line="+21"/>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Connecting</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+4"/>
        <location line="+6"/>
        <location line="+11"/>
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>SDK version unmatch.</source>
        <translation>SDK version unmatch.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Failed to connecet to port %1. Please check port again.</source>
        <translation>Failed to connecet to port %1. Please check port again.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Login failed!</source>
        <translation>Login failed!</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Failed to connecet to ip %1. Please check ip address again.</source>
        <translation>Failed to connecet to ip %1. Please check ip address again.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <location line="+22"/>
        <location line="+176"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="-176"/>
        <source>Get control box type error.</source>
        <translation>Get control box type error.</translation>
    </message>
    <message>
        <location line="+30"/>
        <location line="+50"/>
        <location line="+98"/>
        <location line="+8"/>
        <location line="+34"/>
        <location line="+68"/>
        <location line="+10"/>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <location line="-267"/>
        <source>The two control boxes are of different types and cannot be tested automatically.</source>
        <translation>The two control boxes are of different types and cannot be tested automatically.</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>After connecting the master and slave robots, and the two control box must be of the same type, the test can be carried out.</source>
        <translation>After connecting the master and slave robots, and the two control box must be of the same type, the test can be carried out.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Testing</source>
        <translation>Testing</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Finished</source>
        <translation>Finished</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>IO test failed!</source>
        <translation>IO test failed!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>IO test success.</source>
        <translation>IO test success.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>It is currently being tested. Returning will abort the test. Are you sure?</source>
        <translation>It is currently being tested. Returning will abort the test. Are you sure?</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The IO exam report was not saved: %1</source>
        <translation>The IO exam report was not saved: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+8"/>
        <source>the tested robot is not connected.</source>
        <translation>the tested robot is not connected.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the serial number of a control box on the old protocol cannot be read.</source>
        <translation>the serial number of a control box on the old protocol cannot be read.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the control box serial number could not be read (%1).</source>
        <translation>the control box serial number could not be read (%1).</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Exam username: %1<byte value="xd"/>
</source>
        <translation>Exam username: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Report generation time: %1<byte value="xd"/>
</source>
        <translation>Report generation time: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Control box type: %1<byte value="xd"/>
</source>
        <translation>Control box type: %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Missing control box serial number</source>
        <translation>Missing control box serial number</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Control box type: %1(%2)<byte value="xd"/>
</source>
        <translation>Control box type: %1(%2)<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tovex version: %1+%2<byte value="xd"/>
</source>
        <translation>Tovex version: %1+%2<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Overview of IO exam results</source>
        <translation>Overview of IO exam results</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Report &apos;%1&apos; open failed: %2</source>
        <translation>Report &apos;%1&apos; open failed: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Report &apos;%1&apos; write failed: %2</source>
        <translation>Report &apos;%1&apos; write failed: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The IO exam file has been generated</source>
        <translation>The IO exam file has been generated</translation>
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
    <name>kovo::tovex::MarluConflictTestItem</name>
    <message>
        <location filename="../code/test_items/src/marlu_conflict_test_item.cpp" line="+25"/>
        <source>WiredMarlu and WebMarlu do not conflict</source>
        <translation>WiredMarlu and WebMarlu do not conflict</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Marlu do not conflict</source>
        <translation>Marlu do not conflict</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Failed to obtain WiredMarlu or WebMarlu test items.</source>
        <translation>Failed to obtain WiredMarlu or WebMarlu test items.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>WiredMarlu and WebMarlu run simultaneously.</source>
        <translation>WiredMarlu and WebMarlu run simultaneously.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Neither WiredMarlu nor WebMarlu is running.</source>
        <translation>Neither WiredMarlu nor WebMarlu is running.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::PowerOnTestItem</name>
    <message>
        <location filename="../code/test_items/src/power_on_test_item.cpp" line="+38"/>
        <source>Power on successful</source>
        <translation>Power on successful</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Power on</source>
        <translation>Power on</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+23"/>
        <source>power on robot FAILED: not connected.</source>
        <translation>power on robot FAILED: not connected.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>power on robot FAILED: not login.</source>
        <translation>power on robot FAILED: not login.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Power on error [%1]</source>
        <translation>Power on error [%1]</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Power on timeout.</source>
        <translation>Power on timeout.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Power on error</source>
        <translation>Power on error</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::RTKernelTestItem</name>
    <message>
        <location filename="../code/test_items/src/rt_kernel_test_item.cpp" line="+27"/>
        <source>The system is real-time kernel</source>
        <translation>The system is real-time kernel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RT Kernel</source>
        <translation>RT Kernel</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+14"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The system is a real-time kernel.</source>
        <translation>The system is a real-time kernel.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Robot login failed.</source>
        <translation>Robot login failed.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The KOVO version does not support this test item. The minimum supported versions are 0.29.5-rc.7.</source>
        <translation>The KOVO version does not support this test item. The minimum supported versions are 0.29.5-rc.7.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.129 and 0.29.2-beta.25.</source>
        <translation>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.129 and 0.29.2-beta.25.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The current system is not a real-time kernel. Please investigate and reinstall the system.</source>
        <translation>The current system is not a real-time kernel. Please investigate and reinstall the system.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::ReleaseBrakesTestItem</name>
    <message>
        <location filename="../code/test_items/src/release_brakes_test_item.cpp" line="+30"/>
        <source>Release the brake successfully</source>
        <translation>Release the brake successfully</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Release breakes</source>
        <translation>Release breakes</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>power on robot FAILED: not connected.</source>
        <translation>power on robot FAILED: not connected.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>power on robot FAILED: not login.</source>
        <translation>power on robot FAILED: not login.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Power on error [%1]</source>
        <translation>Power on error [%1]</translation>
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
        <source>Network access failed. Upload cancelled.</source>
        <translation>Network access failed. Upload cancelled.</translation>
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
    <name>kovo::tovex::RobotPoseTestItem</name>
    <message>
        <location filename="../code/test_items/src/robot_pose_test_item.cpp" line="+23"/>
        <source>The robot installation posture has been written and conforms to the specification</source>
        <translation>The robot installation posture has been written and conforms to the specification</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot pose</source>
        <translation>Robot pose</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+39"/>
        <source>Gravity: %1</source>
        <translation>Gravity: %1</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>Robot not login.</source>
        <translation>Robot not login.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>RobotModeType is not Running, cannot get gravity.</source>
        <translation>RobotModeType is not Running, cannot get gravity.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Gravity data is not compliant.</source>
        <translation>Gravity data is not compliant.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::RobotTypeTestItem</name>
    <message>
        <location filename="../code/test_items/src/robot_type_test_item.cpp" line="+20"/>
        <source>Forces the validation of the specified robot type</source>
        <translation>Forces the validation of the specified robot type</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot type</source>
        <translation>Robot type</translation>
    </message>
    <message>
        <location line="+46"/>
        <location line="+14"/>
        <source>Tips:</source>
        <translation>Tips:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The robot type is not mandatory.</source>
        <translation>The robot type is not mandatory.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Robot login failed.</source>
        <translation>Robot login failed.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The new protocol cannot mandate a robot type!</source>
        <translation>The new protocol cannot mandate a robot type!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The old protocol robot and specifies the type of robot!</source>
        <translation>The old protocol robot and specifies the type of robot!</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::SerialNumberTestItem</name>
    <message>
        <location filename="../code/test_items/src/serial_number_test_item.cpp" line="+36"/>
        <source>The correct serial number has been written</source>
        <translation>The correct serial number has been written</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial number</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Robot tips</source>
        <translation>Robot tips</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Controlbox tips</source>
        <translation>Controlbox tips</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Robot: %1, Controlbox: %2</source>
        <translation>Robot: %1, Controlbox: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Robot: %1</source>
        <translation>Robot: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Controlbox: %1</source>
        <translation>Controlbox: %1</translation>
    </message>
    <message>
        <location line="+106"/>
        <source>Robot not login.</source>
        <translation>Robot not login.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The old protocol robotic arm obtaining the serial numbers are not supported.</source>
        <translation>The old protocol robotic arm obtaining the serial numbers are not supported.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Old protocol robot cannot be shipped without a prototype customization application!</source>
        <translation>Old protocol robot cannot be shipped without a prototype customization application!</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Get robot type error: %1</source>
        <translation>Get robot type error: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Missing robot serial number</source>
        <translation>Missing robot serial number</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+43"/>
        <source>Old type</source>
        <translation>Old type</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>Get control type error: %1</source>
        <translation>Get control type error: %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Missing control box serial number</source>
        <translation>Missing control box serial number</translation>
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
        <location filename="../code/app/src/tovex.cpp" line="+59"/>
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
        <location line="+71"/>
        <source>Tovex</source>
        <translation>Tovex</translation>
    </message>
    <message>
        <location line="+178"/>
        <source>Robot mode changed:</source>
        <translation>Robot mode changed:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Safety mode changed:</source>
        <translation>Safety mode changed:</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::VersionUUIDTestItem</name>
    <message>
        <location filename="../code/test_items/src/version_uuid_test_item.cpp" line="+82"/>
        <source>Version information/UUID written and compliant with specifications</source>
        <translation>Version information/UUID written and compliant with specifications</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version/UUID</source>
        <translation>Version/UUID</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+122"/>
        <source>Robot:</source>
        <translation>Robot:</translation>
    </message>
    <message>
        <location line="-117"/>
        <location line="+118"/>
        <source>ContorBox:</source>
        <translation>ContorBox:</translation>
    </message>
    <message>
        <location line="-90"/>
        <source>Robot</source>
        <translation>Robot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Control</source>
        <translation>Control</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Testing</source>
        <translation>Testing</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+204"/>
        <source>Incorrect joint information obtained.</source>
        <translation>Incorrect joint information obtained.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+31"/>
        <source>Get hardware custom parameters failed: %1</source>
        <translation>Get hardware custom parameters failed: %1</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Incorrect control box information obtained.</source>
        <translation>Incorrect control box information obtained.</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::WiredMarluTestItem</name>
    <message>
        <location filename="../code/test_items/src/wired_marlu_test_item.cpp" line="+38"/>
        <source>WiredMarlu is already running</source>
        <translation>WiredMarlu is already running</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WiredMarlu</source>
        <translation>WiredMarlu</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Plugin info: %1</source>
        <translation>Plugin info: %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+21"/>
        <source>R/OR/BQE/BQN controlbox not support WiredMarluTestItem.</source>
        <translation>R/OR/BQE/BQN controlbox not support WiredMarluTestItem.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Failed to connect: </source>
        <translation>Failed to connect: </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Failed to receive response. </source>
        <translation>Failed to receive response. </translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Error parsing json</source>
        <translation>Error parsing json</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No Plugin</source>
        <translation>No Plugin</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::WirelessTestItem</name>
    <message>
        <location filename="../code/test_items/src/wireless_test_item.cpp" line="+26"/>
        <source>WebMarlu is already running</source>
        <translation>WebMarlu is already running</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WebMarlu</source>
        <translation>WebMarlu</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Network error.</source>
        <translation>Network error.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Error parsing json</source>
        <translation>Error parsing json</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Data error</source>
        <translation>Data error</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::WirelessWifiTestItem</name>
    <message>
        <location filename="../code/test_items/src/wireless_wifi_test_item.cpp" line="+70"/>
        <source>Wireless network compliance</source>
        <translation>Wireless network compliance</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WIFI</source>
        <translation>WIFI</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>SSID: %1.</source>
        <translation>SSID: %1.</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>Tips: </translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Failed to retrieve WIFI information, possibly because the %1 file does not exist, causing %2 to fail in proper configuration and startup.</source>
        <translation>Failed to retrieve WIFI information, possibly because the %1 file does not exist, causing %2 to fail in proper configuration and startup.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Data field is missing or invalid.</source>
        <translation>Data field is missing or invalid.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The format of the WIFI name does not comply with the specifications.</source>
        <translation>The format of the WIFI name does not comply with the specifications.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Format: %1, Name: %2.</source>
        <translation>Format: %1, Name: %2.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The WIFI name does not comply with the specifications. The fourth segment does not match the last 4 digits of the control cabinet serial number.</source>
        <translation>The WIFI name does not comply with the specifications. The fourth segment does not match the last 4 digits of the control cabinet serial number.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The WIFI name does not comply with the specifications. The third segment does not match the production date (year and month) of the control cabinet.</source>
        <translation>The WIFI name does not comply with the specifications. The third segment does not match the production date (year and month) of the control cabinet.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Failed to obtain WebMarlu test items.</source>
        <translation>Failed to obtain WebMarlu test items.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Neither WebMarlu is running.</source>
        <translation>Neither WebMarlu is running.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The control box description was not read, so its wireless network card was not checked.</source>
        <translation>The control box description was not read, so its wireless network card was not checked.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The control box does not have an integrated wireless network card.</source>
        <translation>The control box does not have an integrated wireless network card.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Network error.</source>
        <translation>Network error.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Error parsing json</source>
        <translation>Error parsing json</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The old protocol does not support Wi-Fi name detection.</source>
        <translation>The old protocol does not support Wi-Fi name detection.</translation>
    </message>
</context>
</TS>
