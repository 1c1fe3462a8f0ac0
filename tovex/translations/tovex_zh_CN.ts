<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutForm</name>
    <message>
        <location filename="../code/app/src/about_form.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>BluetoothTestItem</name>
    <message>
        <location filename="../code/test_items/src/bluetooth_test_item.ui" line="+50"/>
        <source>The system bluetooth service check:</source>
        <translation>系统蓝牙服务检查：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>ConnectTestItem</name>
    <message>
        <location filename="../code/test_items/src/connect_test_item.ui" line="+50"/>
        <source>Connection successful:</source>
        <translation>连接成功：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>IP:</source>
        <translation>IP：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>KOVO version:</source>
        <translation>KOVO 版本：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>OEM version:</source>
        <translation>OEM 版本：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Setup env version:</source>
        <translation>安装环境版本：</translation>
    </message>
</context>
<context>
    <name>ControlBoxTimeTestItem</name>
    <message>
        <location filename="../code/test_items/src/control_box_time_test_item.ui" line="+50"/>
        <source>Control box time is accurate:</source>
        <translation>控制柜时间准确：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Control box time:</source>
        <translation>控制柜时间：</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Local time:</source>
        <translation>本地时间：</translation>
    </message>
</context>
<context>
    <name>CpuPerformanceTestItem</name>
    <message>
        <location filename="../code/test_items/src/cpu_performance_test_item.ui" line="+50"/>
        <source>The scaling of the system CPU is configured as performance and meets the requirements:</source>
        <translation>系统 CPU 调频策略配置为 performance，符合要求：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>DHTestItem</name>
    <message>
        <location filename="../code/test_items/src/dh_test_item.ui" line="+50"/>
        <source>The DH parameter compensation value has been written and meets the specifications:</source>
        <translation>DH 参数补偿值已写入且符合规范：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>DH parameter</source>
        <translation>DH 参数</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Theory</source>
        <translation>理论值</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Real</source>
        <translation>实际值</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Errors</source>
        <translation>误差</translation>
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
        <translation>关节 1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 2</source>
        <translation>关节 2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 3</source>
        <translation>关节 3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 4</source>
        <translation>关节 4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 5</source>
        <translation>关节 5</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 6</source>
        <translation>关节 6</translation>
    </message>
</context>
<context>
    <name>DetailsForm</name>
    <message>
        <location filename="../code/app/src/details_form.ui" line="+14"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>EnableCollisionDetectionTestItem</name>
    <message>
        <location filename="../code/test_items/src/enable_collision_detection_test_item.ui" line="+53"/>
        <source>Enable collision detection, write threshold to base and compliant with specifications:</source>
        <translation>已启用碰撞检测，阈值已写入基座且符合规范：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Collision threshold: </source>
        <translation>碰撞阈值：</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <location filename="../code/ui_wrapper/src/file_dialog.ui" line="+14"/>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <location line="+87"/>
        <source>TextLabel</source>
        <translation>文本标签</translation>
    </message>
    <message>
        <location line="+329"/>
        <source>Location:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>WorkSpace</source>
        <translation>工作空间</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Temporary</source>
        <translation>临时文件夹</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>File name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>File filter:</source>
        <translation>文件类型：</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../code/ui_wrapper/src/file_dialog.cpp" line="+335"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../code/ui_wrapper/src/file_dialog.cpp" line="-2"/>
        <location line="+2"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../code/ui_wrapper/src/file_dialog.cpp" line="-80"/>
        <location line="+21"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="-21"/>
        <location line="+21"/>
        <source>No longer exists</source>
        <translation>已不存在</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+113"/>
        <location line="+50"/>
        <location line="+6"/>
        <location line="+103"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="-272"/>
        <source>Unable to change to parent directory.</source>
        <translation>无法进入上级目录。</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <location line="+33"/>
        <location line="+22"/>
        <source>Are you sure to overwrite the existing file</source>
        <translation>确定要覆盖已有的文件吗？</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+159"/>
        <source>Input cannot be empty</source>
        <translation>输入不能为空</translation>
    </message>
    <message>
        <location line="-109"/>
        <source>Operation not supported.</source>
        <translation>不支持此操作。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Duplicate targets cannot be pasted.</source>
        <translation>目标处已有同名项，无法粘贴。</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Are you sure to delete</source>
        <translation>确定要删除吗？</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please enter the name of the new folder</source>
        <translation>请输入新文件夹的名称</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Input new name</source>
        <translation>输入新名称</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please enter the new name</source>
        <translation>请输入新名称</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
</context>
<context>
    <name>FramelessWidget</name>
    <message>
        <location filename="../code/ui_wrapper/src/frameless_widget.ui" line="+14"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>title</source>
        <translation>标题</translation>
    </message>
</context>
<context>
    <name>FrictionTestItem</name>
    <message>
        <location filename="../code/test_items/src/friction_test_item.ui" line="+50"/>
        <source>Friction</source>
        <translation>摩擦力</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+133"/>
        <source>Joint 1</source>
        <translation>关节 1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 2</source>
        <translation>关节 2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 3</source>
        <translation>关节 3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 4</source>
        <translation>关节 4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 5</source>
        <translation>关节 5</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 6</source>
        <translation>关节 6</translation>
    </message>
</context>
<context>
    <name>GearMotorTestItem</name>
    <message>
        <location filename="../code/test_items/src/gear_motor_test_item.ui" line="+50"/>
        <source>Gear and motor have been written and comply with specifications:</source>
        <translation>减速器和电机已写入且符合规范：</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>Electrical Machinery</source>
        <translation>电机</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Harmonic</source>
        <translation>减速器</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Torque Coe</source>
        <translation>力矩系数</translation>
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
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+93"/>
        <source>IP:</source>
        <translation>IP：</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>Start Test</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Result:</source>
        <translation>结果：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Save report</source>
        <translation>保存报告</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>No test：</source>
        <translation>未测试：</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Pass test：</source>
        <translation>测试通过：</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Warning：</source>
        <translation>警告：</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>NG：</source>
        <translation>不合格：</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Id</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Test item</source>
        <translation>测试项</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
</context>
<context>
    <name>IoAutoTestForm</name>
    <message>
        <location filename="../code/app/src/io_auto_test_form.ui" line="+14"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Two robots test each other, one is the master, the other is the slave, which can be selected through the interface. The IO of the master and slave devices are connected to each other, the master device is the test device, and the slave device is the tested device. We assume that the IO of the master device is normal, and the IO of the slave device (the tested device) may have problems.

After connecting the master and slave robots, and the two control cabinets must be of the same type, the test can be carried out.</source>
        <translation>两台机器人互相测试，一台为主机，另一台为从机，可在界面上选择。主机与从机的 IO 相互连接，主机为测试设备，从机为被测设备。我们假定主机的 IO 正常，从机（被测设备）的 IO 可能存在问题。

连接主机和从机机器人，且两台控制柜型号相同后，才能进行测试。</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Robot-Robot test IO</source>
        <translation>机器人-机器人 IO 测试</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Robot-PLC test IO</source>
        <translation>机器人-PLC IO 测试</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Start Test</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Master Robot</source>
        <translation>主机机器人</translation>
    </message>
    <message>
        <location line="+71"/>
        <location line="+219"/>
        <location line="+237"/>
        <source>IP:</source>
        <translation>IP：</translation>
    </message>
    <message>
        <location line="-393"/>
        <location line="+219"/>
        <source>Control Box:</source>
        <translation>控制柜：</translation>
    </message>
    <message>
        <location line="-212"/>
        <location line="+219"/>
        <location line="+237"/>
        <source>Disconnected</source>
        <translation>已断开</translation>
    </message>
    <message>
        <location line="-427"/>
        <location line="+219"/>
        <location line="+237"/>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <location line="-407"/>
        <source>Slave Robot</source>
        <translation>从机机器人</translation>
    </message>
    <message>
        <location line="+237"/>
        <source>PLC</source>
        <translation>PLC</translation>
    </message>
    <message>
        <location line="+134"/>
        <source>PLC:</source>
        <translation>PLC：</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Network timeout Settings:</source>
        <translation>网络超时设置：</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>30</source>
        <translation>30</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Voltage deviation:</source>
        <translation>电压偏差：</translation>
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
        <translation>电流偏差：</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>mA</source>
        <translation>mA</translation>
    </message>
    <message>
        <location line="+93"/>
        <source>Explain</source>
        <translation>说明</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>No test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Pass test</source>
        <translation>测试通过</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>NG</source>
        <translation>NG</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Save report</source>
        <translation>保存报告</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>Safety IO</source>
        <translation>安全 IO</translation>
    </message>
    <message>
        <location line="+84"/>
        <source>General IO</source>
        <translation>通用 IO</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Testing</source>
        <translation>测试中</translation>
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
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Msg</source>
        <translation>消息</translation>
    </message>
</context>
<context>
    <name>LoginForm</name>
    <message>
        <location filename="../code/app/src/login_form.ui" line="+7"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Welcome</source>
        <translation>欢迎</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Please enter your name</source>
        <translation>请输入您的姓名</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Test scene</source>
        <translation>测试场景</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Factory mode(Auto)</source>
        <translation>工厂模式(自动)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Live mode(Manual)</source>
        <translation>现场模式(手动)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>I/O auto test</source>
        <translation>I/O 自动测试</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Robot run test</source>
        <translation>机器人运行测试</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Enter</source>
        <translation>进入</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本:</translation>
    </message>
</context>
<context>
    <name>MarluConflictTestItem</name>
    <message>
        <location filename="../code/test_items/src/marlu_conflict_test_item.ui" line="+50"/>
        <source>WiredMarlu and WebMarlu do not conflict:</source>
        <translation>WiredMarlu 与 WebMarlu 不冲突：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <location filename="../code/ui_wrapper/src/message_box.cpp" line="+39"/>
        <location line="+223"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="-222"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SaveAll</source>
        <translation>全部保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>YesToAll</source>
        <translation>全部是</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NoToAll</source>
        <translation>全部否</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RestoreDefaults</source>
        <translation>恢复默认值</translation>
    </message>
    <message>
        <location filename="../code/ui_wrapper/src/message_box.ui" line="+14"/>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
<context>
    <name>PowerOnTestItem</name>
    <message>
        <location filename="../code/test_items/src/power_on_test_item.ui" line="+50"/>
        <source>Power on successful:</source>
        <translation>上电成功：</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>ProgressMessageBox</name>
    <message>
        <location filename="../code/ui_wrapper/src/progress_message_box.ui" line="+14"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Description</source>
        <translation>详情</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <location filename="../code/ui_wrapper/src/progress_message_box.cpp" line="+157"/>
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../code/test_items/src/test_item_interface.cpp" line="+18"/>
        <source>No Test</source>
        <comment>test_item</comment>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Testing</source>
        <comment>test_item</comment>
        <translation>测试中</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pass Test</source>
        <comment>test_item</comment>
        <translation>测试通过</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warning</source>
        <comment>test_item</comment>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NG</source>
        <comment>test_item</comment>
        <translation>不合格</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../code/app/src/home_form.cpp" line="+32"/>
        <source>Robot and Controller</source>
        <comment>test_item</comment>
        <translation>机器人与控制柜</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot</source>
        <comment>test_item</comment>
        <translation>机器人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <comment>test_item</comment>
        <translation>控制柜</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Robot and Controller</source>
        <translation>机器人与控制柜</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <translation>控制柜</translation>
    </message>
    <message>
        <location filename="../code/app/src/lazy_table_widget.cpp" line="+336"/>
        <source>Already uploaded</source>
        <comment>report_upload_status</comment>
        <translation>已上传</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not uploaded</source>
        <comment>report_upload_status</comment>
        <translation>未上传</translation>
    </message>
</context>
<context>
    <name>RTKernelTestItem</name>
    <message>
        <location filename="../code/test_items/src/rt_kernel_test_item.ui" line="+53"/>
        <source>The system is real-time kernel:</source>
        <translation>系统为实时内核：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>ReleaseBrakesTestItem</name>
    <message>
        <location filename="../code/test_items/src/release_brakes_test_item.ui" line="+53"/>
        <source>Release the brake successfully:</source>
        <translation>松开抱闸成功：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>ReportForm</name>
    <message>
        <location filename="../code/app/src/report_form.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>View Report</source>
        <translation>查看报告</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Upload Status:</source>
        <translation>上传状态:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Already uploaded</source>
        <translation>已上传</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not uploaded</source>
        <translation>未上传</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Test Object:</source>
        <translation>测试对象:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Robot and Controller</source>
        <translation>机器人与控制柜</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <translation>控制柜</translation>
    </message>
    <message>
        <location line="-35"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Delete all uploaded reports</source>
        <translation>删除所有已上传报告</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Complete All Reports Upload</source>
        <translation>补传全部报告</translation>
    </message>
</context>
<context>
    <name>RobotPoseTestItem</name>
    <message>
        <location filename="../code/test_items/src/robot_pose_test_item.ui" line="+50"/>
        <source>The robot installation posture has been written and conforms to the specification</source>
        <translation>机器人安装姿态已写入且符合规范</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Gravity:</source>
        <translation>重力：</translation>
    </message>
</context>
<context>
    <name>RobotTypeTestItem</name>
    <message>
        <location filename="../code/test_items/src/robot_type_test_item.ui" line="+50"/>
        <source>Forces the validation of the specified robot type:</source>
        <translation>强制校验指定的机器人型号：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>none</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>SerialNumberTestItem</name>
    <message>
        <location filename="../code/test_items/src/serial_number_test_item.ui" line="+50"/>
        <source>The correct serial number has been written:</source>
        <translation>已写入正确的序列号：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Robot tips:</source>
        <translation>机器人提示：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Robot serial number:</source>
        <translation>机器人序列号：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Controlbox tips:</source>
        <translation>控制柜提示：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Controlbox serial number:</source>
        <translation>控制柜序列号：</translation>
    </message>
</context>
<context>
    <name>SettingForm</name>
    <message>
        <location filename="../code/app/src/setting_form.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Test object:</source>
        <translation>测试对象:</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Modify the test object, the homepage software test items will be reloaded</source>
        <translation>修改测试对象后，首页的软件测试项将重新加载</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>ToastForm</name>
    <message>
        <location filename="../code/ui_wrapper/src/toast_form.ui" line="+26"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>Tovex</name>
    <message>
        <location filename="../code/app/src/tovex.ui" line="+7"/>
        <source>MainWindow</source>
        <translation>主窗口</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Name:</source>
        <translation>姓名:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Io auto test</source>
        <translation>IO 自动测试</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Robot run</source>
        <translation>机器人运行</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>View report</source>
        <translation>查看报告</translation>
    </message>
</context>
<context>
    <name>VersionUUIDTestItem</name>
    <message>
        <location filename="../code/test_items/src/version_uuid_test_item.ui" line="+50"/>
        <source>Version information/UUID written and compliant with specifications:</source>
        <translation>版本信息/UUID 已写入且符合规范：</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+69"/>
        <location line="+112"/>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <location line="-107"/>
        <location line="+112"/>
        <source>Hardware</source>
        <translation>硬件</translation>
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
        <translation>引导程序</translation>
    </message>
    <message>
        <location line="-107"/>
        <source>Joint 1</source>
        <translation>关节 1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 2</source>
        <translation>关节 2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 3</source>
        <translation>关节 3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 4</source>
        <translation>关节 4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 5</source>
        <translation>关节 5</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Joint 6</source>
        <translation>关节 6</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Tool</source>
        <translation>工具端</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Base</source>
        <translation>基座</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Master board firmware</source>
        <translation>主板固件</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Slave board firmware</source>
        <translation>从板固件</translation>
    </message>
</context>
<context>
    <name>WiredMarluTestItem</name>
    <message>
        <location filename="../code/test_items/src/wired_marlu_test_item.ui" line="+50"/>
        <source>WiredMarlu is already running:</source>
        <translation>WiredMarlu 已在运行：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Plugins version:</source>
        <translation>插件版本：</translation>
    </message>
</context>
<context>
    <name>WirelessTestItem</name>
    <message>
        <location filename="../code/test_items/src/wireless_test_item.ui" line="+50"/>
        <source>WebMarlu is already running:</source>
        <translation>WebMarlu 已在运行：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>WirelessWifiTestItem</name>
    <message>
        <location filename="../code/test_items/src/wireless_wifi_test_item.ui" line="+53"/>
        <source>Wireless network compliance:</source>
        <translation>无线网络符合规范：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>No Test</source>
        <translation>未测试</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>SSID:</source>
        <translation>SSID：</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::AboutForm</name>
    <message>
        <location filename="../code/app/src/about_form.cpp" line="+23"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Version: %1+%2</source>
        <translation>版本: %1+%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SDK Version: %1</source>
        <translation>SDK 版本: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Build on %1 %2</source>
        <translation>构建于 %1 %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copyright (C) %1 Kovo Robotics Co., Ltd. All rights reserved.</source>
        <translation>版权所有 (C) %1 Kovo Robotics Co., Ltd. 保留所有权利。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::BluetoothTestItem</name>
    <message>
        <location filename="../code/test_items/src/bluetooth_test_item.cpp" line="+20"/>
        <source>The system bluetooth service check</source>
        <translation>系统蓝牙服务检查</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bluetooth service</source>
        <translation>蓝牙服务</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+14"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The system bluetooth service is closed.</source>
        <translation>系统蓝牙服务已关闭。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Robot login failed.</source>
        <translation>机器人登录失败。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The KOVO version does not support this bluetooth test item. The minimum supported versions are 0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 .</source>
        <translation>当前 KOVO 版本不支持此蓝牙测试项。最低支持版本为 0.29.6-rc.27、0.31.0-rc.62 和 0.32.0-alpha.252。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The system bluetooth service is opened. Please close bluetooth service.</source>
        <translation>系统蓝牙服务已开启，请关闭蓝牙服务。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The system bluetooth service lookup command error. Please initialize the system.</source>
        <translation>系统蓝牙服务查询命令出错，请初始化系统。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::ConnectTestItem</name>
    <message>
        <location filename="../code/test_items/src/connect_test_item.cpp" line="+49"/>
        <source>Connection successful</source>
        <translation>连接成功</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>No OEM</source>
        <translation>无 OEM</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>IP: %1, Port: %2.</source>
        <translation>IP：%1，端口：%2。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Setup env version: %1.</source>
        <translation>安装环境版本：%1。</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>zorv_control not started: %1.</source>
        <translation>zorv_control 未启动：%1。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>SDK version unmatch.</source>
        <translation>SDK 版本不匹配。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failed to connecet to port %1. Please check port again.</source>
        <translation>连接端口 %1 失败，请检查端口。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Login failed!</source>
        <translation>登录失败！</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::ControlBoxTimeTestItem</name>
    <message>
        <location filename="../code/test_items/src/control_box_time_test_item.cpp" line="+30"/>
        <source>Control box time is accurate</source>
        <translation>控制柜时间准确</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controlbox time</source>
        <translation>控制柜时间</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Control box time: %1, Local time: %2</source>
        <translation>控制柜时间：%1，本地时间：%2</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Robot login failed.</source>
        <translation>机器人登录失败。</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Control box time is invalid.</source>
        <translation>控制柜时间无效。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The time difference between the control box and the local time is greater than 2 seconds.</source>
        <translation>控制柜时间与本地时间相差超过 2 秒。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Time zone CST is not unique.</source>
        <translation>时区 CST 不唯一。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The time zone of the control box is different from the local time zone.</source>
        <translation>控制柜时区与本地时区不同。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::CpuPerformanceTestItem</name>
    <message>
        <location filename="../code/test_items/src/cpu_performance_test_item.cpp" line="+30"/>
        <source>CPU&apos;s scalang-governor configuration is performance</source>
        <translation>CPU 调频策略配置为 performance</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cpu Performance</source>
        <translation>CPU 性能</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+14"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The CPU&apos;s scalang-governor configuration is set to performance.</source>
        <translation>CPU 调频策略已设置为 performance。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Robot not login.</source>
        <translation>机器人未登录。</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The KOVO version does not support this cpu_performance test item. The minimum supported versions are 0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 .</source>
        <translation>当前 KOVO 版本不支持此 CPU 性能测试项。最低支持版本为 0.29.6-rc.27、0.31.0-rc.62 和 0.32.0-alpha.252。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>CPU&apos;s scalang-governor configuration is not performance. Please initialize the system.</source>
        <translation>CPU 调频策略不是 performance，请初始化系统。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::DHTestItem</name>
    <message>
        <location filename="../code/test_items/src/dh_test_item.cpp" line="+64"/>
        <source>The DH parameter compensation value has been written and meets the specifications</source>
        <translation>DH 参数补偿值已写入且符合规范</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DH parameter</source>
        <translation>DH 参数</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Theory:</source>
        <translation>理论值：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fact:</source>
        <translation>实际值：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Errors:</source>
        <translation>误差：</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Joint %1, Errors DH parameters %2 is failed!</source>
        <translation>关节 %1 的 DH 参数 %2 误差不合格！</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Robot not login.</source>
        <translation>机器人未登录。</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The DH parameter obtained is empty.</source>
        <translation>获取到的 DH 参数为空。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The DH parameter obtained is incomplete.</source>
        <translation>获取到的 DH 参数不完整。</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Real DH parameters is all zeros!</source>
        <translation>实际 DH 参数全为零！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Theory DH parameters is all zeros!</source>
        <translation>理论 DH 参数全为零！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Errors DH parameters is all zeros!</source>
        <translation>DH 参数误差全为零！</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::EnableCollisionDetectionTestItem</name>
    <message>
        <location filename="../code/test_items/src/enable_collision_detection_test_item.cpp" line="+32"/>
        <source>Enable collision detection, write threshold to base and compliant with specifications</source>
        <translation>已启用碰撞检测，阈值已写入基座且符合规范</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Collision detection</source>
        <translation>碰撞检测</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Collision threshold: %1.</source>
        <translation>碰撞阈值：%1。</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+18"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The new protocol control box has collision detection enabled.</source>
        <translation>新协议控制柜已启用碰撞检测。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The old protocol control box has not enabled collision detection.</source>
        <translation>旧协议控制柜未启用碰撞检测。</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Robot login failed.</source>
        <translation>机器人登录失败。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.115 and 0.29.2-beta.19.</source>
        <translation>当前 KOVO 版本不支持此测试项。最低支持版本为 0.31.0-alpha.115 和 0.29.2-beta.19。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The new protocol control box has not enabled collision detection.</source>
        <translation>新协议控制柜未启用碰撞检测。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The collision detection threshold is not written to the base.</source>
        <translation>碰撞检测阈值未写入基座。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The old protocol control box has collision detection enabled.</source>
        <translation>旧协议控制柜已启用碰撞检测。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::FrictionTestItem</name>
    <message>
        <location filename="../code/test_items/src/friction_test_item.cpp" line="+104"/>
        <source>Friction parameters have been written and conform to specifications</source>
        <translation>摩擦力参数已写入且符合规范</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+24"/>
        <source>Friction</source>
        <translation>摩擦力</translation>
    </message>
    <message>
        <location line="+92"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Robot not login.</source>
        <translation>机器人未登录。</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>The old protocol robotic arm cannot read the friction parameters</source>
        <translation>旧协议机械臂无法读取摩擦力参数</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Json error: %1.</source>
        <translation>JSON 错误：%1。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The number of friction data does not match the number of joint Dof.</source>
        <translation>摩擦力数据的组数与关节自由度数不一致。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Friction data numbers is error.</source>
        <translation>摩擦力数据的个数错误。</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The joint_max_velocity size:%1 or joint_max_torque size:%2 is less than array size:%3</source>
        <translation>joint_max_velocity 个数 %1 或 joint_max_torque 个数 %2 小于数组个数 %3</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The robot description was not read, so the friction data were not checked against the joint limits.</source>
        <translation>未读取机器人描述文件，摩擦力数据未按关节限值检查。</translation>
    </message>
    <message>
        <location line="+28"/>
        <location line="+3"/>
        <source>Friction data for joint %1 is not compliant</source>
        <translation>关节 %1 的摩擦力数据不符合规范</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>and the c1 and c2 of joint %1 are not all 0</source>
        <translation>且关节 %1 的 c1 和 c2 不全为 0</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The c1 and c2 of joint %1 are not all 0</source>
        <translation>关节 %1 的 c1 和 c2 不全为 0</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::GearMotorTestItem</name>
    <message>
        <location filename="../code/test_items/src/gear_motor_test_item.cpp" line="+98"/>
        <source>Gear and motor have been written and comply with specifications</source>
        <translation>减速器和电机已写入且符合规范</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gear/Motor</source>
        <translation>减速器/电机</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Joint Number</source>
        <translation>关节编号</translation>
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
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Motor:</source>
        <translation>电机：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Gear:</source>
        <translation>减速器：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Torque Coe:</source>
        <translation>力矩系数：</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The old protocol robotic arm cannot read the gear/motor parameters</source>
        <translation>旧协议机械臂无法读取减速器/电机参数</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>No motor related information obtained</source>
        <translation>未获取到电机相关信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown motor type</source>
        <translation>未知电机类型</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Undefined.</source>
        <translation>电机未定义。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No gear related information obtained</source>
        <translation>未获取到减速器相关信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown gear type</source>
        <translation>未知减速器类型</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gear Undefined.</source>
        <translation>减速器未定义。</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The torque coefficients cannot be checked: the robot description was not read.</source>
        <translation>无法检查力矩系数：未读取机器人描述文件。</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The torque coefficients cannot be checked: the robot description gives none for these joints.</source>
        <translation>无法检查力矩系数：机器人描述文件中没有这些关节的力矩系数。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.100 and 0.29.2-beta.10.</source>
        <translation>当前 KOVO 版本不支持此测试项。最低支持版本为 0.31.0-alpha.100 和 0.29.2-beta.10。</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The torque coefficients for joints %1 are different from those in the robot configuration file.</source>
        <translation>关节 %1 的力矩系数与机器人配置文件中的不同。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The torque coefficient error of joint %1 is more than 20%.</source>
        <translation>关节 %1 的力矩系数误差超过 20%。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The torque coefficients in the configuration file are</source>
        <translation>配置文件中的力矩系数为</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::HomeForm</name>
    <message>
        <location filename="../code/app/src/exam_report.cpp" line="+158"/>
        <source>Exam username: %1<byte value="xd"/>
</source>
        <translation>检测用户名：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Report generation time: %1<byte value="xd"/>
</source>
        <translation>报告生成时间：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Robot type: %1<byte value="xd"/>
</source>
        <translation>机器人型号：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Missing robot serial number</source>
        <translation>缺少机器人序列号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Control box type: %1<byte value="xd"/>
</source>
        <translation>控制柜型号：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Missing control box serial number</source>
        <translation>缺少控制柜序列号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tovex version: %1+%2<byte value="xd"/>
</source>
        <translation>Tovex 版本：%1+%2<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>KOVO version: %1<byte value="xd"/>
</source>
        <translation>KOVO 版本：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OEM version: %1<byte value="xd"/>
</source>
        <translation>OEM 版本：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Plugins version: %1<byte value="xd"/>
</source>
        <translation>插件版本：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Joints model_type info: %1<byte value="xd"/>
</source>
        <translation>关节型号信息：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot firmware version: %1<byte value="xd"/>
</source>
        <translation>机器人固件版本：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Control box firmware version: %1<byte value="xd"/>
</source>
        <translation>控制柜固件版本：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Overview of exam results</source>
        <translation>检测结果概览</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Details:<byte value="xd"/>
</source>
        <translation>详情：<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Report &apos;%1&apos; open failed: %2</source>
        <translation>报告“%1”打开失败：%2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Report &apos;%1&apos; write failed: %2</source>
        <translation>报告“%1”写入失败：%2</translation>
    </message>
    <message>
        <location line="+16"/>
        <location filename="../code/app/src/home_form.cpp" line="+70"/>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The tovex file has been generated</source>
        <translation>机器人检测报告已生成</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The controller exam file has been generated</source>
        <translation>控制柜检测报告已生成</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The robot and controller exam file has been generated</source>
        <translation>机器人与控制柜检测报告已生成</translation>
    </message>
    <message>
        <location filename="../code/app/src/home_form.cpp" line="+1"/>
        <source>The robot could not be powered off at the end of the exam and is still connected. Power it off before leaving it.</source>
        <translation>检测结束时机器人下电失败，连接仍保持。离开前请将机器人下电。</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+280"/>
        <source>Test progress: %p%(%1/%2)</source>
        <translation>测试进度：%p%(%1/%2)</translation>
    </message>
    <message>
        <location line="-214"/>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>There is no exam result to save. Start an exam, then save its report.</source>
        <translation>没有可保存的检测结果。请先开始检测，再保存报告。</translation>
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
        <translation>连接</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Connecting</source>
        <translation>连接中</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+4"/>
        <location line="+6"/>
        <location line="+11"/>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>SDK version unmatch.</source>
        <translation>SDK 版本不匹配。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Failed to connecet to port %1. Please check port again.</source>
        <translation>连接端口 %1 失败，请检查端口。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Login failed!</source>
        <translation>登录失败！</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Failed to connecet to ip %1. Please check ip address again.</source>
        <translation>连接 IP %1 失败，请检查 IP 地址。</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Disconnected</source>
        <translation>已断开</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <location line="+22"/>
        <location line="+176"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="-176"/>
        <source>Get control box type error.</source>
        <translation>获取控制柜型号出错。</translation>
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
        <translation>提示</translation>
    </message>
    <message>
        <location line="-267"/>
        <source>The two control boxes are of different types and cannot be tested automatically.</source>
        <translation>两台控制柜型号不同，无法进行自动测试。</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>After connecting the master and slave robots, and the two control box must be of the same type, the test can be carried out.</source>
        <translation>连接主机和从机机器人，且两台控制柜型号相同后，才能进行测试。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Testing</source>
        <translation>测试中</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>IO test failed!</source>
        <translation>IO 测试未通过！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>IO test success.</source>
        <translation>IO 测试通过。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>It is currently being tested. Returning will abort the test. Are you sure?</source>
        <translation>正在测试中，返回将中止测试。确定要返回吗？</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The IO exam report was not saved: %1</source>
        <translation>IO 检测报告未保存：%1</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+8"/>
        <source>the tested robot is not connected.</source>
        <translation>被测机器人未连接。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the serial number of a control box on the old protocol cannot be read.</source>
        <translation>无法读取旧协议控制柜的序列号。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the control box serial number could not be read (%1).</source>
        <translation>无法读取控制柜序列号（%1）。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Exam username: %1<byte value="xd"/>
</source>
        <translation>检测用户名：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Report generation time: %1<byte value="xd"/>
</source>
        <translation>报告生成时间：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Control box type: %1<byte value="xd"/>
</source>
        <translation>控制柜型号：%1<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Missing control box serial number</source>
        <translation>缺少控制柜序列号</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Control box type: %1(%2)<byte value="xd"/>
</source>
        <translation>控制柜型号：%1(%2)<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tovex version: %1+%2<byte value="xd"/>
</source>
        <translation>Tovex 版本：%1+%2<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Overview of IO exam results</source>
        <translation>IO 检测结果概览</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Report &apos;%1&apos; open failed: %2</source>
        <translation>报告“%1”打开失败：%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Report &apos;%1&apos; write failed: %2</source>
        <translation>报告“%1”写入失败：%2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The IO exam file has been generated</source>
        <translation>IO 检测文件已生成</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::LazyTableWidget</name>
    <message>
        <location filename="../code/app/src/lazy_table_widget.cpp" line="-259"/>
        <source>Report name</source>
        <translation>报告名称</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Uoload status</source>
        <translation>上传状态</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Action</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::LoginForm</name>
    <message>
        <location filename="../code/app/src/login_form.cpp" line="+19"/>
        <source>Exam Login</source>
        <translation>检测登录</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::MarluConflictTestItem</name>
    <message>
        <location filename="../code/test_items/src/marlu_conflict_test_item.cpp" line="+25"/>
        <source>WiredMarlu and WebMarlu do not conflict</source>
        <translation>WiredMarlu 与 WebMarlu 不冲突</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Marlu do not conflict</source>
        <translation>Marlu 不冲突</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Failed to obtain WiredMarlu or WebMarlu test items.</source>
        <translation>获取 WiredMarlu 或 WebMarlu 测试项失败。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>WiredMarlu and WebMarlu run simultaneously.</source>
        <translation>WiredMarlu 与 WebMarlu 同时运行。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Neither WiredMarlu nor WebMarlu is running.</source>
        <translation>WiredMarlu 与 WebMarlu 均未运行。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::PowerOnTestItem</name>
    <message>
        <location filename="../code/test_items/src/power_on_test_item.cpp" line="+38"/>
        <source>Power on successful</source>
        <translation>上电成功</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Power on</source>
        <translation>上电</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>power on robot FAILED: not connected.</source>
        <translation>机器人上电失败：未连接。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>power on robot FAILED: not login.</source>
        <translation>机器人上电失败：未登录。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Power on error [%1]</source>
        <translation>上电错误 [%1]</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Power on timeout.</source>
        <translation>上电超时。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Power on error</source>
        <translation>上电错误</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::RTKernelTestItem</name>
    <message>
        <location filename="../code/test_items/src/rt_kernel_test_item.cpp" line="+27"/>
        <source>The system is real-time kernel</source>
        <translation>系统为实时内核</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RT Kernel</source>
        <translation>实时内核</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+14"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The system is a real-time kernel.</source>
        <translation>系统为实时内核。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Robot login failed.</source>
        <translation>机器人登录失败。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The KOVO version does not support this test item. The minimum supported versions are 0.29.5-rc.7.</source>
        <translation>当前 KOVO 版本不支持此测试项。最低支持版本为 0.29.5-rc.7。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.129 and 0.29.2-beta.25.</source>
        <translation>当前 KOVO 版本不支持此测试项。最低支持版本为 0.31.0-alpha.129 和 0.29.2-beta.25。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The current system is not a real-time kernel. Please investigate and reinstall the system.</source>
        <translation>当前系统不是实时内核，请排查并重新安装系统。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::ReleaseBrakesTestItem</name>
    <message>
        <location filename="../code/test_items/src/release_brakes_test_item.cpp" line="+30"/>
        <source>Release the brake successfully</source>
        <translation>松开抱闸成功</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Release breakes</source>
        <translation>松开抱闸</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>power on robot FAILED: not connected.</source>
        <translation>机器人上电失败：未连接。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>power on robot FAILED: not login.</source>
        <translation>机器人上电失败：未登录。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Power on error [%1]</source>
        <translation>上电错误 [%1]</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::RelmoHelper</name>
    <message>
        <location filename="../code/manager/src/relmo_helper.cpp" line="+179"/>
        <source>Access to robot failed, There are no valid robot models.</source>
        <translation>访问机器人失败，没有有效的机器人型号。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::ReportForm</name>
    <message>
        <location filename="../code/app/src/report_form.cpp" line="+145"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete %1 reports whose names are on DingTalk Drive from this computer?</source>
        <translation>是否从本机删除 %1 份在钉钉云盘上已有同名文件的报告？</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Total</source>
        <translation>总数</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Uploaded</source>
        <translation>已上传</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Complete All Reports Upload</source>
        <translation>补传全部报告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fetching data from DingTalk Drive</source>
        <translation>正在从钉钉云盘获取数据</translation>
    </message>
    <message>
        <source>Network access failed. Upload cancelled.</source>
        <translation>网络访问失败，已取消上传。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Upload all missing reports to DingTalk Drive. If there are many reports to upload, this process may take a while. Please be patient.</source>
        <translation>将所有缺失的报告上传到钉钉云盘。如果需要上传的报告较多，此过程可能需要一些时间，请耐心等待。</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+102"/>
        <source>Successfully uploaded all missing reports to DingTalk Drive.</source>
        <translation>已成功将所有缺失的报告上传到钉钉云盘。</translation>
    </message>
    <message>
        <location line="-55"/>
        <source>Upload failed</source>
        <translation>上传失败</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Upload complete</source>
        <translation>上传完成</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Upload to DingTalk Drive timed out. Please check your network and try uploading again.</source>
        <translation>上传到钉钉云盘超时，请检查网络后重新上传。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::RobotPoseTestItem</name>
    <message>
        <location filename="../code/test_items/src/robot_pose_test_item.cpp" line="+23"/>
        <source>The robot installation posture has been written and conforms to the specification</source>
        <translation>机器人安装姿态已写入且符合规范</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot pose</source>
        <translation>机器人姿态</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+39"/>
        <source>Gravity: %1</source>
        <translation>重力：%1</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>Robot not login.</source>
        <translation>机器人未登录。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>RobotModeType is not Running, cannot get gravity.</source>
        <translation>机器人模式不是运行中，无法获取重力。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Gravity data is not compliant.</source>
        <translation>重力数据不符合规范。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::RobotTypeTestItem</name>
    <message>
        <location filename="../code/test_items/src/robot_type_test_item.cpp" line="+20"/>
        <source>Forces the validation of the specified robot type</source>
        <translation>强制校验指定的机器人型号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Robot type</source>
        <translation>机器人型号</translation>
    </message>
    <message>
        <location line="+46"/>
        <location line="+14"/>
        <source>Tips:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The robot type is not mandatory.</source>
        <translation>未强制指定机器人型号。</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Robot login failed.</source>
        <translation>机器人登录失败。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The new protocol cannot mandate a robot type!</source>
        <translation>新协议不能强制指定机器人型号！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The old protocol robot and specifies the type of robot!</source>
        <translation>旧协议机器人且强制指定了机器人型号！</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::SerialNumberTestItem</name>
    <message>
        <location filename="../code/test_items/src/serial_number_test_item.cpp" line="+36"/>
        <source>The correct serial number has been written</source>
        <translation>已写入正确的序列号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Robot tips</source>
        <translation>机器人提示</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Controlbox tips</source>
        <translation>控制柜提示</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Robot: %1, Controlbox: %2</source>
        <translation>机器人：%1，控制柜：%2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Robot: %1</source>
        <translation>机器人：%1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Controlbox: %1</source>
        <translation>控制柜：%1</translation>
    </message>
    <message>
        <location line="+106"/>
        <source>Robot not login.</source>
        <translation>机器人未登录。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The old protocol robotic arm obtaining the serial numbers are not supported.</source>
        <translation>旧协议机械臂不支持获取序列号。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Old protocol robot cannot be shipped without a prototype customization application!</source>
        <translation>旧协议机器人未经样机定制申请不能出货！</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Get robot type error: %1</source>
        <translation>获取机器人型号错误：%1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Missing robot serial number</source>
        <translation>缺少机器人序列号</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+43"/>
        <source>Old type</source>
        <translation>旧型号</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>Get control type error: %1</source>
        <translation>获取控制柜型号错误：%1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Missing control box serial number</source>
        <translation>缺少控制柜序列号</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::SettingForm</name>
    <message>
        <location filename="../code/app/src/setting_form.cpp" line="+49"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Do you want to save it ?</source>
        <translation>是否保存？</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::TaskWorker</name>
    <message>
        <location filename="../code/manager/src/upload_data.cpp" line="+72"/>
        <source>Failed to start process</source>
        <translation>无法启动进程</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Process execution timeout or error.</source>
        <translation>进程执行超时或出错。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Process execution failed with exit status</source>
        <translation>进程异常退出，状态</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Process execution failed with exit code</source>
        <translation>进程执行失败，退出码</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::TestManager</name>
    <message>
        <location filename="../code/app/src/test_manager.cpp" line="+150"/>
        <location line="+6"/>
        <source>Testing. Skip.</source>
        <translation>测试进行中，跳过。</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Test start.</source>
        <translation>测试开始。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Test end.</source>
        <translation>测试结束。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::Tovex</name>
    <message>
        <location filename="../code/app/src/tovex.cpp" line="+59"/>
        <source>NoController</source>
        <comment>RobotModeType</comment>
        <translation>无控制器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disconnected</source>
        <comment>RobotModeType</comment>
        <translation>已断开</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ConfirmSafety</source>
        <comment>RobotModeType</comment>
        <translation>确认安全</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Booting</source>
        <comment>RobotModeType</comment>
        <translation>启动中</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PowerOff</source>
        <comment>RobotModeType</comment>
        <translation>已断电</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PowerOn</source>
        <comment>RobotModeType</comment>
        <translation>已上电</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Idle</source>
        <comment>RobotModeType</comment>
        <translation>空闲</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BrakeReleasing</source>
        <comment>RobotModeType</comment>
        <translation>松开抱闸中</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BackDrive</source>
        <comment>RobotModeType</comment>
        <translation>反向驱动</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Running</source>
        <comment>RobotModeType</comment>
        <translation>运行中</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maintaince</source>
        <comment>RobotModeType</comment>
        <translation>维护</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <comment>RobotModeType</comment>
        <translation>错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PowerOffing</source>
        <comment>RobotModeType</comment>
        <translation>断电中</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Undefined</source>
        <comment>RobotModeType</comment>
        <translation>未定义</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>SafetyModeType</comment>
        <translation>未定义</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal</source>
        <comment>SafetyModeType</comment>
        <translation>正常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ReducedMode</source>
        <comment>SafetyModeType</comment>
        <translation>缩减模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recovery</source>
        <comment>SafetyModeType</comment>
        <translation>恢复模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Violation</source>
        <comment>SafetyModeType</comment>
        <translation>安全违规</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ProtectiveStop</source>
        <comment>SafetyModeType</comment>
        <translation>保护性停止</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SafeguardStop</source>
        <comment>SafetyModeType</comment>
        <translation>防护停止</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SystemEmergencyStop</source>
        <comment>SafetyModeType</comment>
        <translation>系统急停</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RobotEmergencyStop</source>
        <comment>SafetyModeType</comment>
        <translation>机器人急停</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fault</source>
        <comment>SafetyModeType</comment>
        <translation>故障</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Please restart interface board before continuing with the operation.</source>
        <translation>请重启接口板后再继续操作。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please unlock protective stop before continuing with the operation.</source>
        <translation>请解除保护性停止后再继续操作。</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>Tovex</source>
        <translation>Tovex 检测工具</translation>
    </message>
    <message>
        <location line="+178"/>
        <source>Robot mode changed:</source>
        <translation>机器人模式已变更:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Safety mode changed:</source>
        <translation>安全模式已变更:</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::VersionUUIDTestItem</name>
    <message>
        <location filename="../code/test_items/src/version_uuid_test_item.cpp" line="+82"/>
        <source>Version information/UUID written and compliant with specifications</source>
        <translation>版本信息/UUID 已写入且符合规范</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version/UUID</source>
        <translation>版本/UUID</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+122"/>
        <source>Robot:</source>
        <translation>机器人：</translation>
    </message>
    <message>
        <location line="-117"/>
        <location line="+118"/>
        <source>ContorBox:</source>
        <translation>控制柜：</translation>
    </message>
    <message>
        <location line="-90"/>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Control</source>
        <translation>控制柜</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Testing</source>
        <translation>测试中</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+204"/>
        <source>Incorrect joint information obtained.</source>
        <translation>获取到的关节信息不正确。</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+31"/>
        <source>Get hardware custom parameters failed: %1</source>
        <translation>获取硬件自定义参数失败：%1</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Incorrect control box information obtained.</source>
        <translation>获取到的控制柜信息不正确。</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::WiredMarluTestItem</name>
    <message>
        <location filename="../code/test_items/src/wired_marlu_test_item.cpp" line="+38"/>
        <source>WiredMarlu is already running</source>
        <translation>WiredMarlu 已在运行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WiredMarlu</source>
        <translation>WiredMarlu</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Plugin info: %1</source>
        <translation>插件信息：%1</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>R/OR/BQE/BQN controlbox not support WiredMarluTestItem.</source>
        <translation>R/OR/BQE/BQN 控制柜不支持 WiredMarlu 测试项。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Failed to connect: </source>
        <translation>连接失败：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Failed to receive response. </source>
        <translation>未收到响应。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Error parsing json</source>
        <translation>JSON 解析错误</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No Plugin</source>
        <translation>无插件</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::WirelessTestItem</name>
    <message>
        <location filename="../code/test_items/src/wireless_test_item.cpp" line="+26"/>
        <source>WebMarlu is already running</source>
        <translation>WebMarlu 已在运行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WebMarlu</source>
        <translation>WebMarlu</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Network error.</source>
        <translation>网络错误。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Error parsing json</source>
        <translation>JSON 解析错误</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Data error</source>
        <translation>数据错误</translation>
    </message>
</context>
<context>
    <name>kovo::tovex::WirelessWifiTestItem</name>
    <message>
        <location filename="../code/test_items/src/wireless_wifi_test_item.cpp" line="+70"/>
        <source>Wireless network compliance</source>
        <translation>无线网络符合规范</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WIFI</source>
        <translation>WIFI</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>SSID: %1.</source>
        <translation>SSID：%1。</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+14"/>
        <source>Tips: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Failed to retrieve WIFI information, possibly because the %1 file does not exist, causing %2 to fail in proper configuration and startup.</source>
        <translation>获取 WIFI 信息失败，可能是 %1 文件不存在，导致 %2 未能正确配置和启动。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Data field is missing or invalid.</source>
        <translation>data 字段缺失或无效。</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The format of the WIFI name does not comply with the specifications.</source>
        <translation>WIFI 名称格式不符合规范。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Format: %1, Name: %2.</source>
        <translation>格式：%1，名称：%2。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The WIFI name does not comply with the specifications. The fourth segment does not match the last 4 digits of the control cabinet serial number.</source>
        <translation>WIFI 名称不符合规范：第四段与控制柜序列号的后 4 位不一致。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The WIFI name does not comply with the specifications. The third segment does not match the production date (year and month) of the control cabinet.</source>
        <translation>WIFI 名称不符合规范：第三段与控制柜的生产日期（年月）不一致。</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Failed to obtain WebMarlu test items.</source>
        <translation>获取 WebMarlu 测试项失败。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Neither WebMarlu is running.</source>
        <translation>WebMarlu 未运行。</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The control box description was not read, so its wireless network card was not checked.</source>
        <translation>未读取控制柜描述文件，未检查其无线网卡。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The control box does not have an integrated wireless network card.</source>
        <translation>控制柜未集成无线网卡。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Network error.</source>
        <translation>网络错误。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Error parsing json</source>
        <translation>JSON 解析错误</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The old protocol does not support Wi-Fi name detection.</source>
        <translation>旧协议不支持 Wi-Fi 名称检测。</translation>
    </message>
</context>
</TS>
