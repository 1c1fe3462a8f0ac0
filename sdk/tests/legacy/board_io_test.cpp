// The control box's IO under legacy types, names and addresses, against the
// fake's IO model.

#include <cmath>
#include <cstring>
#include <limits>

#include "legacy_fixture.h"

namespace {

using namespace legacy_test;

// Checks how the legacy service maps IO types, names and addresses onto the controller's IO
// requests. The tests set the fake's IO model, or replace one of its replies, call the service,
// then compare the result code, the returned descriptions and the requests the controller
// recorded. Controller inputs and outputs share one address range per direction, with 16
// configurable bits first and the link bits from 16 on. Code 10002 marks a type, name or address
// the service does not take, and the tests confirm for names that it comes without a request.
struct Expected
{
    const char *name;
    int address;
};

// Logs in before the test body, so requests made by the login are already on record. Tests that
// expect no traffic therefore compare request counts before and after instead of expecting zero.
class LegacyBoardIoTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        login();
    }

    // Compares consecutive entries of `list`, beginning at index `from`, with `rows`. The default
    // of -1.0 is the value a configuration entry carries, as no input is read for it; passing -2.0
    // skips the value check for lists whose values differ.
    void expectEntries(const std::vector<RobotIoDesc> &list, size_t from, int type, const std::vector<Expected> &rows,
                       double value = -1.0)
    {
        // Guards the indexing below. A fatal assertion leaves only this helper, so the calling
        // test goes on.
        ASSERT_GE(list.size(), from + rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const RobotIoDesc &d = list[from + i];
            EXPECT_EQ(d.ioType, type);
            EXPECT_STREQ(d.ioName, rows[i].name);
            EXPECT_EQ(d.ioAddress, rows[i].address) << rows[i].name;
            if (value != -2.0) {
                EXPECT_EQ(d.ioValue, value) << rows[i].name;
            }
            EXPECT_EQ(d.ioId[0], '\0');
        }
    }

    // Number of recorded requests for one IoControl method since the fixture was set up.
    size_t count(const std::string &name) { return calls("IoControl." + name).size(); }
};

TEST_F(LegacyBoardIoTest, ConfigurationListOfControllerIo)
{
    // The single entry already there shifts the results by one: inputs start at index 1 and
    // outputs at 1 + 32 = 33.
    std::vector<RobotIoDesc> list(1);  // appended to, never cleared
    EXPECT_EQ(service.robotServiceGetBoardIOConfig({RobotControllerDI, RobotControllerDO}, list), 0);
    ASSERT_EQ(list.size(), 1u + 32u + 16u + 12u);
    // The two digits of an SI name are a group of eight and a bit, so SI10 is address 8. CI names
    // use groups of four above 16, so CI10 is 16 + 4 = 20.
    expectEntries(list, 1, RobotControllerDI,
                  {{"SI00", 0}, {"SI01", 1}, {"SI02", 2}, {"SI03", 3}, {"SI04", 4}, {"SI05", 5}, {"SI06", 6},
                   {"SI07", 7}, {"SI10", 8}, {"SI11", 9}, {"SI12", 10}, {"SI13", 11}, {"SI14", 12}, {"SI15", 13},
                   {"SI16", 14}, {"SI17", 15}, {"CI00", 16}, {"CI01", 17}, {"CI02", 18}, {"CI03", 19},
                   {"CI10", 20}, {"CI11", 21}, {"CI12", 22}, {"CI13", 23}, {"LI00", 24}, {"LI01", 25},
                   {"LI02", 26}, {"LI03", 27}, {"LI04", 28}, {"LI05", 29}, {"F1", 30}, {"F2", 31}});
    expectEntries(list, 33 + 8, RobotControllerDO, {{"SO10", 8}, {"SO11", 9}});
    expectEntries(list, 33 + 15, RobotControllerDO, {{"SO17", 15}});
    // Always the twelve named link outputs, whatever the controller counts.
    expectEntries(list, 33 + 16, RobotControllerDO,
                  {{"CO00", 16}, {"CO01", 17}, {"CO02", 18}, {"CO03", 19}, {"CO10", 20}, {"CO11", 21},
                   {"CO12", 22}, {"CO13", 23}, {"LO00", 24}, {"LO01", 25}, {"LO02", 26}, {"LO03", 27}});
    // A count query before every entry, and one to end the group.
    EXPECT_EQ(count("getConfigurableDigitalInputNum"), 17u);
    EXPECT_EQ(count("getStaticLinkInputNum"), 17u);
    // Zero queries confirm that the twelve link outputs come from a fixed list.
    EXPECT_EQ(count("getStaticLinkOutputNum"), 0u);
}

TEST_F(LegacyBoardIoTest, ConfigurationListOfUserIo)
{
    std::vector<RobotIoDesc> list;
    EXPECT_EQ(service.robotServiceGetBoardIOConfig({RobotUserDI, RobotUserDO, RobotUserAI, RobotUserAO}, list), 0);
    // Groups follow the order of the requested types, which gives the start indexes used below: 0
    // for inputs, 8 for outputs, 16 for analog inputs and 18 for analog outputs.
    ASSERT_EQ(list.size(), 8u + 8u + 2u + 4u);
    expectEntries(list, 0, RobotUserDI, {{"U_DI_00", 0}, {"U_DI_01", 1}});
    expectEntries(list, 7, RobotUserDI, {{"U_DI_07", 7}});
    expectEntries(list, 8, RobotUserDO, {{"U_DO_00", 0}});
    expectEntries(list, 16, RobotUserAI, {{"VI0", 0}, {"VI1", 1}});
    // In this list the last two analog outputs are CO2 and CO3; the status list calls the same
    // addresses VO0 and VO1.
    expectEntries(list, 18, RobotUserAO, {{"CO0", 0}, {"CO1", 1}, {"CO2", 2}, {"CO3", 3}});

    // Unsupported types: 10002, the others still listed.
    list.clear();
    // An unsupported type spoils the result code but not the list, so a caller can get 10002
    // together with usable entries.
    EXPECT_EQ(service.robotServiceGetBoardIOConfig({RobotControllerAI, RobotUserDI, RobotToolDI}, list), 10002);
    EXPECT_EQ(list.size(), 8u);
    list.clear();
    EXPECT_EQ(service.robotServiceGetBoardIOConfig({}, list), 0);
    EXPECT_TRUE(list.empty());

    // A count that cannot be read ends its group quietly.
    controller->rpc().on(method("IoControl.getStandardDigitalInputNum"), RpcReply::withError(-32000, "x"));
    // Unlike an unsupported type, an unreadable count leaves the code at 0. The two entries are
    // the analog inputs, so the failed group does not stop the next one.
    EXPECT_EQ(service.robotServiceGetBoardIOConfig({RobotUserDI, RobotUserAI}, list), 0);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(LegacyBoardIoTest, StatusListReadsEachValue)
{
    auto io = controller->boardIo();
    // Bit n of the configurable word is address n, and bit n of the link word is address 16 + n.
    // 0x8010 sets bits 4 and 15, hence addresses 20 and 31.
    io.configurableInputBits = 0x0101;  // SI00 and SI10
    io.linkInputBits = 0x8010;          // CI10 and F2
    io.userOutputs[3] = true;
    io.analogInputs = {0.5, 1.5};
    io.analogOutputs = {10, 11, 12, 13};
    controller->setBoardIo(io);
    std::vector<RobotIoDesc> list;
    EXPECT_EQ(service.robotServiceGetBoardIOStatus(std::vector<RobotIoType>{RobotControllerDI, RobotUserDO,
                                                                            RobotUserAI, RobotUserAO},
                                                   list),
              0);
    ASSERT_EQ(list.size(), 32u + 8u + 2u + 4u);
    // Looks a value up by name, which is unambiguous for the four types requested here. A missing
    // name is reported as a failure, and -9.0 lets the remaining checks run.
    const auto valueOf = [&](const char *name) {
        for (const auto &d : list)
            if (std::strcmp(d.ioName, name) == 0)
                return d.ioValue;
        ADD_FAILURE() << name;
        return -9.0;
    };
    EXPECT_EQ(valueOf("SI00"), 1.0);
    EXPECT_EQ(valueOf("SI07"), 0.0);
    EXPECT_EQ(valueOf("SI10"), 1.0);
    EXPECT_EQ(valueOf("CI10"), 1.0);
    EXPECT_EQ(valueOf("CI11"), 0.0);
    EXPECT_EQ(valueOf("F2"), 1.0);
    EXPECT_EQ(valueOf("U_DO_03"), 1.0);
    EXPECT_EQ(valueOf("VI1"), 1.5);
    // The status list names the analog outputs CO0, CO1, VO0, VO1.
    expectEntries(list, 42, RobotUserAO, {{"CO0", 0}, {"CO1", 1}, {"VO0", 2}, {"VO1", 3}}, -2.0);
    EXPECT_EQ(valueOf("VO0"), 12.0);
    EXPECT_EQ(valueOf("VO1"), 13.0);

    // A failed read leaves 0 and does not change the result.
    controller->rpc().on(method("IoControl.getStandardAnalogInput"), RpcReply::withError(-32000, "x"));
    list.clear();
    // A result of 0 thus does not prove that the values were read: the second input, 1.5 before,
    // now shows 0.0 just like a real zero.
    EXPECT_EQ(service.robotServiceGetBoardIOStatus(std::vector<RobotIoType>{RobotUserAI}, list), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].ioValue, 0.0);
}

TEST_F(LegacyBoardIoTest, NamesResolveToAddresses)
{
    auto io = controller->boardIo();
    // Mixed bit patterns make a wrong address likely to read a different value. Sixteen user
    // inputs and three analog inputs are set so that U_DI_13 and VI2 exist.
    io.configurableInputBits = 0x5a3c;
    io.linkInputBits = 0xa5c3;
    io.configurableOutputBits = 0x0ff0;
    io.userInputs = std::vector<bool>{true, false, true, true, false, false, true, false,
                                      false, true, true, false, true, false, false, true};
    io.userOutputs = std::vector<bool>{false, true, true, false, true, false, false, true};
    io.analogInputs = {0.5, 1.5, 2.5};
    io.analogOutputs = {10, 11, 12, 13};
    controller->setBoardIo(io);
    // User names count in eights too: U_DI_13 is 8 + 3 = 11. Some odd names are accepted: an SI
    // name works for controller outputs, and U_DO_xx and XX0 both resolve to address 0.
    const struct
    {
        RobotIoType type;
        const char *name;
        int address;
    } rows[] = {
        {RobotControllerDI, "SI03", 3},  {RobotControllerDI, "SI10", 8},  {RobotControllerDI, "SI17", 15},
        {RobotControllerDI, "CI00", 16}, {RobotControllerDI, "CI13", 23}, {RobotControllerDI, "CI10", 20},
        {RobotControllerDI, "LI00", 24}, {RobotControllerDI, "LI05", 29}, {RobotControllerDI, "F1", 30},
        {RobotControllerDO, "SO03", 3},  {RobotControllerDO, "SI03", 3},  {RobotControllerDO, "SO12", 10},
        {RobotUserDI, "U_DI_06", 6},     {RobotUserDI, "U_DI_13", 11},    {RobotUserDO, "U_DO_07", 7},
        {RobotUserDO, "U_DO_xx", 0},     {RobotUserAI, "VI2", 2},         {RobotUserAO, "CO1", 1},
        {RobotUserAO, "VO1", 3},         {RobotUserAO, "XX0", 0},
    };
    for (const auto &row : rows) {
        // Different starting values keep two calls that write nothing from comparing equal.
        double byName = -9.0, byAddress = -8.0;
        EXPECT_EQ(service.robotServiceGetBoardIOStatus(row.type, std::string(row.name), byName), 0) << row.name;
        EXPECT_EQ(service.robotServiceGetBoardIOStatus(row.type, row.address, byAddress), 0) << row.name;
        EXPECT_EQ(byName, byAddress) << row.name;
    }
    // Anchors of the link inputs: CI10 is bit 4, F1 bit 14, LI00 bit 8.
    double value = 0;
    io.linkInputBits = 1U << 4;
    controller->setBoardIo(io);
    service.robotServiceGetBoardIOStatus(RobotControllerDI, std::string("CI10"), value);
    EXPECT_EQ(value, 1.0);
    io.linkInputBits = 1U << 14;
    controller->setBoardIo(io);
    service.robotServiceGetBoardIOStatus(RobotControllerDI, std::string("F1"), value);
    EXPECT_EQ(value, 1.0);
    io.linkInputBits = 1U << 8;
    controller->setBoardIo(io);
    service.robotServiceGetBoardIOStatus(RobotControllerDI, std::string("LI00"), value);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(calls("IoControl.getStandardAnalogInput").at(0).at("index"), 2);  // VI2

    // Names that fit no row: 10002, nothing asked, value unchanged.
    const size_t requests = controller->methods().size();
    // The length of a name counts: U_DO_1 and SI0 are a digit short and VI12 is one too long. The
    // last two rows fail on their type.
    const std::pair<RobotIoType, const char *> bad[] = {
        {RobotUserDO, "U_DO_1"}, {RobotControllerDI, "XI00"}, {RobotControllerDI, "SI0"},
        {RobotUserAI, "VI12"},   {RobotControllerAI, "VI1"},  {RobotToolDI, "T_DI/O_00"},
    };
    for (const auto &b : bad) {
        // Reset in each round, so a name that wrongly changes the value is reported on its own
        // row.
        value = 7.0;
        EXPECT_EQ(service.robotServiceGetBoardIOStatus(b.first, std::string(b.second), value), 10002) << b.second;
        EXPECT_EQ(value, 7.0);
    }
    EXPECT_EQ(controller->methods().size(), requests);
}

TEST_F(LegacyBoardIoTest, AddressesBeyondTheIo)
{
    double value = 7.0;
    EXPECT_EQ(service.robotServiceGetBoardIOStatus(RobotControllerDI, 32, value), 10002);  // 16 + 16 inputs
    // The limit comes from the controller's 8 link outputs, not from the fixed twelve of the
    // configuration list, so address 24, listed there as LO00, is already out of range.
    EXPECT_EQ(service.robotServiceGetBoardIOStatus(RobotControllerDO, 24, value), 10002);  // 16 + 8 outputs
    EXPECT_EQ(service.robotServiceGetBoardIOStatus(RobotUserAO, 4, value), 10002);
    EXPECT_EQ(service.robotServiceGetBoardIOStatus(RobotToolAI, 0, value), 10002);
    EXPECT_EQ(value, 7.0);
    // A negative address reaches the controller as it is.
    EXPECT_EQ(service.robotServiceGetBoardIOStatus(RobotUserDI, -1, value), 10008);
    EXPECT_EQ(calls("IoControl.getStandardDigitalInput").back().at("index"), -1);
    EXPECT_EQ(value, 7.0);
}

TEST_F(LegacyBoardIoTest, SettingAndPulsingUserOutputs)
{
    // A digital output goes on for any of the non-zero values tried here, 0.5 included, and off
    // for 0.0.
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotUserDO, 2, 0.5), 0);  // on
    EXPECT_TRUE(controller->boardIo().userOutputs[2]);
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotUserDO, std::string("U_DO_02"), 0.0), 0);
    EXPECT_FALSE(controller->boardIo().userOutputs[2]);
    // NaN switches the output on, since it compares unequal to zero; a test for greater than zero
    // would give off.
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotUserDO, 5, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_TRUE(controller->boardIo().userOutputs[5]);
    // VO0 is the third analog output, index 2. Analog values pass through unchanged, and the
    // negative one below is not clamped.
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotUserAO, std::string("VO0"), 3.25), 0);
    EXPECT_EQ(controller->boardIo().analogOutputs[2], 3.25);
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotUserAO, 1, -2.0), 0);
    EXPECT_EQ(controller->boardIo().analogOutputs[1], -2.0);

    const size_t requests = controller->methods().size();
    // Controller outputs can be read but not set through this call. The refusals here, whether for
    // type, name or a pulse on an analog output, are made without a request.
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotControllerDO, 1, 1.0), 10002);
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotUserDO, std::string("U_DO_2"), 1.0), 10002);
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotUserAO, std::string("VO10"), 1.0), 10002);
    EXPECT_EQ(service.robotServiceSetBoardIOPulse(RobotUserAO, 1, 1.0, 5), 10002);
    EXPECT_EQ(service.robotServiceSetBoardIOPulse(RobotUserDO, std::string("U_DO"), 1.0, 5), 10002);
    EXPECT_EQ(controller->methods().size(), requests);

    EXPECT_EQ(service.robotServiceSetBoardIOPulse(RobotUserDO, std::string("U_DO_07"), 2.0, 250), 0);
    const json pulse = calls("IoControl.setStandardDigitalOutputPulse").back();
    EXPECT_EQ(pulse.at("index"), 7);
    EXPECT_EQ(pulse.at("value"), true);
    EXPECT_EQ(pulse.at("duration"), 250.0);  // not scaled
    // A non-zero result from the controller is handed to the caller as it is, not turned into one
    // of the service's own codes.
    controller->rpc().once(method("IoControl.setStandardDigitalOutput"), RpcReply::withResult(4));
    EXPECT_EQ(service.robotServiceSetBoardIOStatus(RobotUserDO, 1, 1.0), 4);
}

TEST_F(LegacyBoardIoTest, OnlineFlags)
{
    auto io = controller->boardIo();
    // The online flag follows CI00 and the master flag CI01. Both variables start at the opposite
    // of the expected result, so a call that writes nothing fails the test.
    io.linkInputBits = 0x1;  // CI00 on, CI01 off
    controller->setBoardIo(io);
    bool online = false, master = true;
    EXPECT_EQ(service.robotServiceIsOnlineMode(online), 0);
    EXPECT_TRUE(online);
    EXPECT_EQ(service.robotServiceIsOnlineMasterMode(master), 0);
    EXPECT_FALSE(master);

    // Without a controller: online reads false, master true, with the code.
    ServiceInterface alone;
    // Set to the opposite of the fallback values again: unlike a failed status read, these calls
    // overwrite their argument even when they return 10004.
    online = true;
    master = false;
    EXPECT_EQ(alone.robotServiceIsOnlineMode(online), 10004);
    EXPECT_FALSE(online);
    EXPECT_EQ(alone.robotServiceIsOnlineMasterMode(master), 10004);
    EXPECT_TRUE(master);
}

}  // namespace
