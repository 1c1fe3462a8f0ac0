#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;

namespace kovo {
namespace tovex {

// One input or output of a control box, as the control-box description
// names it. Never changes after construction, so any thread may read it.
class Io
{
public:
    enum IoType
    {
        Digital = 0,
        Analog = 1,
    };

    enum InterfaceType
    {
        Standard = 0,     // the control box's standard IO
        Tool = 1,         // IO at the tool end
        Configurable = 2, // configurable (safety) IO
        Link = 3,         // link IO
    };

    // `index` is the point's position in its description section, the IO
    // index of the controller's IO operations; `signalType` 1 voltage, 2
    // current (analog points only).
    Io(QString name, IoType ioType, InterfaceType interfaceType, bool isInput, int index, int signalType);

    QString getName() const { return name_; }
    IoType getIoType() const { return ioType_; }
    InterfaceType getInterfaceType() const { return interfaceType_; }
    bool isInput() const { return isInput_; }
    int getIndex() const { return index_; }
    int getSignalType() const { return signalType_; }

private:
    const QString name_;
    const IoType ioType_;
    const InterfaceType interfaceType_;
    const bool isInput_;
    const int index_;
    const int signalType_;
};

// The result of one point of an IO exam.
enum class IoTestStatus : int
{
    NoTest = 0,
    Pass = 1,
    NG = 2,
};

// "No Test", "Pass Test" or "NG" (the report's English words); "No Test" for
// any other value.
std::string ioTestStatusToString(IoTestStatus status);

// One point of an IO exam on the page: its name and a square lamp whose
// colour the style sheets take from the lamp's property "io_test_status"
// ("no_test", "pass_test", "NG"). Lives on the GUI thread.
class IoAutoTestCell : public QWidget
{
    Q_OBJECT

public:
    // A cell without a point shows nothing.
    IoAutoTestCell(std::shared_ptr<Io> io, QWidget* parent);
    ~IoAutoTestCell() override;

    // A cell held by shared pointers and by its Qt parent alike: whichever
    // lets go last destroys it, once. The last shared holder must let go on
    // the GUI thread; the cell is then deleted later by its event loop,
    // unless its parent has taken it along already.
    static std::shared_ptr<IoAutoTestCell> create(std::shared_ptr<Io> io, QWidget* parent);

    std::shared_ptr<Io> getIo() const { return io_; }
    // The status as last given, also a value outside IoTestStatus.
    int getStatus() const { return status_; }
    // Stores the status and colours the lamp; a value outside IoTestStatus
    // shows as "no_test".
    void setStatus(int status);

private:
    void initUi();

    QLabel* lbl_title = nullptr;
    QLabel* lbl_status = nullptr;
    const std::shared_ptr<Io> io_;
    int status_ = 0;
};

} // namespace tovex
} // namespace kovo
