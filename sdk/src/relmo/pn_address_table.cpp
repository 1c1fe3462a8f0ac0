// The PROFINET address table: loaded from the controller's registers by a
// background loader, kept current by robot message 30.

#include <QString>
#include <QtDebug>

#include "relmo/relmo_private.h"

namespace kovo {
namespace zorv_sdk {

namespace {

constexpr int kMaxPolls = 101;
constexpr auto kPollPause = std::chrono::milliseconds(100);

// Bounds of a value update, far above what a PROFINET device has: a message
// naming a larger slot or index would otherwise make the table grow to it.
constexpr int kMaxSlots = 0x8000;
constexpr int kMaxIndexes = 0x10000;

std::string slotKey(int slot)
{
    return QStringLiteral("__internal.pn_server.slot%1_index_number").arg(slot).toStdString();
}

std::string indexKey(int slot, int index)
{
    return QStringLiteral("__internal.pn_server.slot%1.index%2").arg(slot).arg(index).toStdString();
}

// What a lost link reported while this thread held the table for a load.
thread_local std::vector<std::function<void()>> *tableLoadDeferred = nullptr;

}  // namespace

void Relmo::Private::runOutsideTableLoad(std::function<void()> f)
{
    if (tableLoadDeferred != nullptr) {
        tableLoadDeferred->push_back(std::move(f));
        return;
    }
    f();
}

void Relmo::Private::startPnLoader(SessionTag tag)
{
    startWorker([this, tag] { initPNCacheData(tag); });
}

void Relmo::Private::initPNCacheData(SessionTag tag)
{
    try {
        for (int tries = 0;; ++tries) {
            if (!pnServerConnected.load()) {
                qDebug().noquote() << "Exit the ready pn address table: pn_server disconnected!";
                return;
            }
            if (tries >= kMaxPolls) {
                qWarning().noquote() << "pn_server ready timeout!";
                return;
            }
            if (!hasLogined() || !state->current(tag)) {
                qDebug().noquote() << "Exit the ready pn address table: login out!";
                return;
            }
            auto registers = rpc->getRegisterControl();
            if (registers->getInt32("__internal.pn_server.slots_ready", 0) != 1) {
                if (!pause(kPollPause)) {
                    return;  // the Relmo is being destroyed
                }
                continue;
            }

            // Readers and value updates wait for the whole load. Nothing
            // else runs under the lock: a lost link noticed by one of these
            // reads is reported once the lock is released.
            std::vector<std::function<void()>> deferred;
            tableLoadDeferred = &deferred;
            struct Release
            {
                std::unique_lock<std::shared_mutex> lock;
                std::vector<std::function<void()>> &deferred;
                ~Release()
                {
                    tableLoadDeferred = nullptr;
                    lock.unlock();
                    for (auto &f : deferred) {
                        try {
                            f();
                        } catch (...) {
                            // Nobody to report to; the other actions still run.
                        }
                    }
                }
            } release{std::unique_lock<std::shared_mutex>(pnTable.lock), deferred};
            pnTable.rows.clear();
            const int slotCount = registers->getInt32("__internal.pn_server.slot_number", 0);
            // A load of a session that ended (or of a Relmo going away)
            // stops where it got to, as one whose read failed: the rows read
            // whole stay.
            auto goOn = [&] { return alive() && state->current(tag); };
            for (int slot = 1; slot <= slotCount && goOn(); ++slot) {
                const int indexes = registers->getInt32(slotKey(slot), 0);
                std::vector<uint8_t> row;
                for (int index = 0; index < indexes && goOn(); ++index) {
                    row.push_back(static_cast<uint8_t>(registers->getInt32(indexKey(slot, index), 0) & 0xFF));
                }
                if (!goOn()) {
                    break;
                }
                pnTable.rows.push_back(std::move(row));
            }
            break;
        }
    } catch (const std::exception &e) {
        qWarning().noquote().nospace() << "kovo::zorv_sdk::Relmo::initPNCacheData" << e.what();
    }
    qDebug().noquote() << "The PN address table data is ready!";
}

void Relmo::Private::pnValueChanged(const std::vector<std::string> &args)
{
    if (args.size() < 4) {
        return;
    }
    int slot = 0;
    int index = 0;
    int value = 0;
    try {
        slot = std::stoi(args[0], nullptr, 10);
        if (slot < 1) {
            return;
        }
        --slot;
        (void)std::stoi(args[1], nullptr, 10);  // the subslot: checked, not used
        index = std::stoi(args[2], nullptr, 10);
        if (index < 0) {
            return;
        }
        value = std::stoi(args[3], nullptr, 10);
    } catch (const std::exception &) {
        // One bad message must not cost the rest of its list.
        qWarning().noquote() << "PNIO value change with a bad number ignored:" << QString::fromStdString(args[0])
                             << QString::fromStdString(args[1]) << QString::fromStdString(args[2])
                             << QString::fromStdString(args[3]);
        return;
    }
    if (slot >= kMaxSlots || index >= kMaxIndexes) {
        qWarning().noquote() << "PNIO value change out of range ignored: slot" << slot + 1 << "index" << index;
        return;
    }
    std::unique_lock<std::shared_mutex> lock(pnTable.lock);
    auto &rows = pnTable.rows;
    if (static_cast<size_t>(slot) >= rows.size()) {
        rows.resize(static_cast<size_t>(slot) + 1);
    }
    auto &row = rows[static_cast<size_t>(slot)];
    if (static_cast<size_t>(index) >= row.size()) {
        row.resize(static_cast<size_t>(index) + 1, 0);
    }
    row[static_cast<size_t>(index)] = static_cast<uint8_t>(value & 0xFF);
}

}  // namespace zorv_sdk
}  // namespace kovo
