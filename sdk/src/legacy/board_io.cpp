// The control box's inputs and outputs under the legacy types, names and
// addresses. Nothing is cached: every count and value is asked anew.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
using kovo::common_interface::IoControl;

namespace {

// Reads, lists and sets the control box's digital and analog IO by type plus either a name or a
// numeric address. addressOfName turns a name into an address, and the address overloads then ask
// the controller through requireRobot and its IoControl. The listings go the other way: they build
// names from running indexes and, when values are wanted, read each entry back through its own
// name. The two naming directions must therefore stay exact inverses. Controller types put the
// configurable IO first and the link IO from kLinkBase on.
constexpr int kLinkBase = 16;       // address of the first link IO
constexpr int kLinkOutputs = 12;    // link outputs have a fixed name scheme of twelve

// n for the first eight IO of a group, then n + 2: 00 to 07, then 10 to 17, ...
std::string twoDigit(int i)
{
    char text[16];
    // Index 7 gives 07, index 8 gives 10 and index 15 gives 17. addressOfName undoes this by
    // subtracting 2 from a number above 9.
    std::snprintf(text, sizeof(text), "%02d", i <= 7 ? i : i + 2);
    return text;
}

// Takes the index within the link inputs; the caller adds kLinkBase for the address. Indexes 0 to
// 3 give CI00 to CI03, 4 to 7 CI10 to CI13, 8 to 13 LI00 to LI05, and 14 onwards F1, F2 and so on.
// Each name must lead back to 16 plus its index: F1 gives 1 + 29 = 30 = 16 + 14.
std::string linkInputName(int i)
{
    if (i < 4)
        return "CI0" + std::to_string(i);
    if (i < 8)
        return "CI1" + std::to_string(i - 4);
    if (i < 14)
        return "LI0" + std::to_string(i - 8);
    return "F" + std::to_string(i - 13);
}

// Covers indexes 0 to 11: CO00 to CO03, CO10 to CO13, then LO00 to LO03, which have the addresses
// 24 to 27.
std::string linkOutputName(int i)
{
    if (i < 4)
        return "CO0" + std::to_string(i);
    if (i < 8)
        return "CO1" + std::to_string(i - 4);
    return "LO0" + std::to_string(i - 8);
}

RobotIoDesc entry(RobotIoType type, const std::string &name, int address, double value)
{
    RobotIoDesc d;
    // Clearing the record first gives the name its terminating zero: strncpy stops one byte short
    // of the field and adds none to a name that fills that space. Longer names are cut.
    std::memset(&d, 0, sizeof(d));
    d.ioType = type;
    std::strncpy(d.ioName, name.c_str(), sizeof(d.ioName) - 1);
    d.ioAddress = address;
    d.ioValue = value;
    return d;
}

// A group count; a failing query counts 0.
int countOf(const std::function<int()> &query)
{
    try {
        return query();
    } catch (...) {
        return 0;
    }
}

int number(const std::string &name, size_t from, size_t length)
{
    return std::atoi(name.substr(from, length).c_str());
}

// The legacy address of a name; -1 when the name fits no row of its type.
int addressOfName(int type, const std::string &name)
{
    switch (type) {
    case RobotControllerDI:
    case RobotControllerDO:
        // Only the first letter and the length are compared, so SI10 and SO10 both give 8; the
        // type tells inputs from outputs.
        if (name.size() == 4 && name[0] == 'S') {
            const int n = number(name, 2, 2);
            return n <= 9 ? n : n - 2;
        }
        if (name.size() == 4 && name[0] == 'C') {
            const int n = number(name, 2, 2);
            // Closes the gap between the two rows of four: CI03 gives 3 + 16 = 19 and CI10 gives
            // 10 + 10 = 20.
            return n <= 9 ? n + 16 : n + 10;
        }
        if (name.size() == 4 && name[0] == 'L')
            return number(name, 2, 2) + 24;
        if (name.size() == 2 && name[0] == 'F')
            return number(name, 1, 1) + 29;
        return -1;
    case RobotUserDI:
    case RobotUserDO:
        if (name.size() != 7)
            return -1;
        {
            const int n = number(name, 5, 2);
            return n <= 9 ? n : n - 2;
        }
    case RobotUserAI:
    case RobotUserAO:
        if (name.size() != 3)
            return -1;
        // Analog outputs named V follow the two named C: CO1 gives 1, VO0 gives 2 and VO1 gives 3.
        return number(name, 2, 1) + (type == RobotUserAO && name[0] == 'V' ? 2 : 0);
    default:
        return -1;
    }
}

// Bit of a 32-bit word as 1.0 or 0.0; bits outside the word read 0.
double bit(uint32_t word, int index)
{
    // The range is tested before the shift, because shifting a 32-bit word by a negative amount or
    // by 32 or more is undefined in C++.
    return index >= 0 && index < 32 && ((word >> index) & 1U) ? 1.0 : 0.0;
}

bool supported(RobotIoType type)
{
    // The range test relies on the user types lying next to each other in the enumeration. A new
    // enumerator in between would be accepted here and end in the default branch of the read,
    // which is meant for analog outputs.
    return type == RobotControllerDI || type == RobotControllerDO || (type >= RobotUserDI && type <= RobotUserAO);
}

}  // namespace

// value is assigned only on the paths that return ResultSuccess, so listType can preset it and
// ignore the result.
int ServiceInterface::robotServiceGetBoardIOStatus(RobotIoType type, int address, double &value)
{
    // Checked before the robot is needed, so an unsupported type gives ResultParamError even
    // without a login.
    if (!supported(type))
        return ResultParamError;
    return guarded([&]() -> int {
        auto io = requireRobot(*impl)->getIoControl();
        switch (type) {
        case RobotControllerDI: {
            const int configurable = io->getConfigurableDigitalInputNum();
            // With 16 configurable inputs, address 20 fails this test, passes the next one if the
            // link reports more than four inputs, and reads bit 20 - 16 = 4 of the link word.
            if (address < configurable) {
                value = bit(io->getConfigurableDigitalInputs(), address);
                return ResultSuccess;
            }
            if (address < io->getStaticLinkInputNum() + configurable) {
                value = bit(io->getStaticLinkInputs(), address - kLinkBase);
                return ResultSuccess;
            }
            return ResultParamError;
        }
        case RobotControllerDO: {
            const int configurable = io->getConfigurableDigitalOutputNum();
            if (address < configurable) {
                value = bit(io->getConfigurableDigitalOutputs(), address);
                return ResultSuccess;
            }
            if (address < io->getStaticLinkOutputNum() + configurable) {
                value = bit(io->getStaticLinkOutputs(), address - kLinkBase);
                return ResultSuccess;
            }
            return ResultParamError;
        }
        case RobotUserDI:
            if (address >= io->getStandardDigitalInputNum())
                return ResultParamError;
            value = io->getStandardDigitalInput(address) ? 1.0 : 0.0;
            return ResultSuccess;
        case RobotUserDO:
            if (address >= io->getStandardDigitalOutputNum())
                return ResultParamError;
            value = io->getStandardDigitalOutput(address) ? 1.0 : 0.0;
            return ResultSuccess;
        case RobotUserAI:
            if (address >= io->getStandardAnalogInputNum())
                return ResultParamError;
            value = io->getStandardAnalogInput(address);
            return ResultSuccess;
        default:  // RobotUserAO
            if (address >= io->getStandardAnalogOutputNum())
                return ResultParamError;
            value = io->getStandardAnalogOutput(address);
            return ResultSuccess;
        }
    });
}

int ServiceInterface::robotServiceGetBoardIOStatus(RobotIoType type, std::string name, double &value)
{
    const int address = addressOfName(type, name);
    if (address < 0)
        return ResultParamError;
    return robotServiceGetBoardIOStatus(type, address, value);
}

namespace {

// Appends the entries of one type; false for an unsupported type.
bool listType(ServiceInterface &service, IoControl &io, RobotIoType type, bool withValues,
              std::vector<RobotIoDesc> &out)
{
    const auto add = [&](const std::string &name, int address) {
        // -1 marks an entry of the configuration list, which reads no values. In the status list a
        // failed read leaves the preset 0, and the entry is still added.
        double value = withValues ? 0.0 : -1.0;
        if (withValues)
            service.robotServiceGetBoardIOStatus(type, name, value);
        out.push_back(entry(type, name, address, value));
    };
    // Each group asks for its count again before every entry.
    const auto group = [&](const std::function<int()> &count, const std::function<void(int)> &add1) {
        for (int i = 0; i < countOf(count); ++i)
            add1(i);
    };
    switch (type) {
    case RobotControllerDI:
        group([&] { return io.getConfigurableDigitalInputNum(); }, [&](int i) { add("SI" + twoDigit(i), i); });
        group([&] { return io.getStaticLinkInputNum(); }, [&](int i) { add(linkInputName(i), kLinkBase + i); });
        return true;
    case RobotControllerDO:
        group([&] { return io.getConfigurableDigitalOutputNum(); }, [&](int i) { add("SO" + twoDigit(i), i); });
        // Listed by the fixed number of names and not by the controller's count; a status entry
        // whose address lies beyond that count keeps the value 0.
        for (int i = 0; i < kLinkOutputs; ++i)
            add(linkOutputName(i), kLinkBase + i);
        return true;
    case RobotUserDI:
        group([&] { return io.getStandardDigitalInputNum(); }, [&](int i) { add("U_DI_" + twoDigit(i), i); });
        return true;
    case RobotUserDO:
        group([&] { return io.getStandardDigitalOutputNum(); }, [&](int i) { add("U_DO_" + twoDigit(i), i); });
        return true;
    case RobotUserAI:
        group([&] { return io.getStandardAnalogInputNum(); }, [&](int i) { add("VI" + std::to_string(i), i); });
        return true;
    case RobotUserAO:
        // Both lists lead to the same output: addressOfName maps CO2 as well as VO0 to address 2.
        group([&] { return io.getStandardAnalogOutputNum(); }, [&](int i) {
            // The status list names the outputs from the third on VO0, VO1, ...
            add(!withValues || i < 2 ? "CO" + std::to_string(i) : "VO" + std::to_string(i - 2), i);
        });
        return true;
    default:
        return false;
    }
}

// Appends to out without clearing it and goes on past an unsupported type, so the caller can get
// ResultParamError together with the entries of the supported types.
int listBoardIo(ServiceInterface &service, ServiceInterface::Impl &d, const std::vector<RobotIoType> &types,
                bool withValues, std::vector<RobotIoDesc> &out)
{
    return guarded([&] {
        int result = ResultSuccess;
        std::shared_ptr<IoControl> io;
        for (RobotIoType type : types) {
            if (!supported(type)) {
                result = ResultParamError;
                continue;
            }
            // Fetched at the first supported type and shared by the later ones; an empty or wholly
            // unsupported list needs no login.
            if (!io)
                io = requireRobot(d)->getIoControl();
            listType(service, *io, type, withValues, out);
        }
        return result;
    });
}

}  // namespace

int ServiceInterface::robotServiceGetBoardIOConfig(const std::vector<RobotIoType> &types,
                                                   std::vector<RobotIoDesc> &configs)
{
    return listBoardIo(*this, *impl, types, false, configs);
}

int ServiceInterface::robotServiceGetBoardIOStatus(std::vector<RobotIoType> types,
                                                   std::vector<RobotIoDesc> &statuses)
{
    return listBoardIo(*this, *impl, types, true, statuses);
}

int ServiceInterface::robotServiceSetBoardIOStatus(RobotIoType type, std::string name, double value)
{
    // Tests the lengths that addressOfName would answer with -1, because the address overload
    // hands its address to the controller as it is.
    if (!((type == RobotUserDO && name.size() == 7) || (type == RobotUserAO && name.size() == 3)))
        return ResultParamError;
    return robotServiceSetBoardIOStatus(type, addressOfName(type, name), value);
}

int ServiceInterface::robotServiceSetBoardIOStatus(RobotIoType type, int address, double value)
{
    if (type != RobotUserDO && type != RobotUserAO)
        return ResultParamError;
    return guarded([&] {
        auto io = requireRobot(*impl)->getIoControl();
        // A value that is no number counts as on.
        return type == RobotUserDO ? io->setStandardDigitalOutput(address, value != 0.0)
                                   : io->setStandardAnalogOutput(address, value);
    });
}

int ServiceInterface::robotServiceSetBoardIOPulse(RobotIoType type, std::string name, double value, int duration)
{
    if (type != RobotUserDO || name.size() != 7)
        return ResultParamError;
    return robotServiceSetBoardIOPulse(type, addressOfName(type, name), value, duration);
}

int ServiceInterface::robotServiceSetBoardIOPulse(RobotIoType type, int address, double value, int duration)
{
    if (type != RobotUserDO)
        return ResultParamError;
    return guarded([&] {
        return requireRobot(*impl)->getIoControl()->setStandardDigitalOutputPulse(address, value != 0.0,
                                                                                  static_cast<double>(duration));
    });
}

int ServiceInterface::robotServiceIsOnlineMode(bool &online)
{
    double value = 0.0;
    const int result = robotServiceGetBoardIOStatus(RobotControllerDI, std::string("CI00"), value);
    // CI00 resolves to address 16, the first link input. A failure to read it counts as not
    // online.
    online = result == ResultSuccess && value > 0.5;
    return result;
}

int ServiceInterface::robotServiceIsOnlineMasterMode(bool &master)
{
    double value = 0.0;
    const int result = robotServiceGetBoardIOStatus(RobotControllerDI, std::string("CI01"), value);
    // The opposite default to robotServiceIsOnlineMode: when CI01, address 17, cannot be read,
    // master becomes true. Callers need the result code to tell this from a real reading.
    master = result != ResultSuccess || value > 0.5;
    return result;
}
