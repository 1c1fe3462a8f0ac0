#include "rtde/payload_dispatcher.h"

#include <string>

#include "common/bounded_json.h"
#include "rtde/rtde_json.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace zorv_sdk {

using nlohmann::json;

PayloadDispatcher::PayloadDispatcher(RtdeTransportKind kind, RtdeLogSink &log) : kind_(kind), log_(log) {}

void PayloadDispatcher::subscribe(int chanel, Subscriber subscriber)
{
    auto shared = std::make_shared<const Subscriber>(std::move(subscriber));
    std::shared_ptr<const Subscriber> previous;  // freed outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    previous = std::move(subscribers_[chanel]);
    subscribers_[chanel] = std::move(shared);
    if (kind_ == RtdeTransportKind::Tcp)
        counts_[chanel] = Window();
}

void PayloadDispatcher::remove(int chanel)
{
    std::shared_ptr<const Subscriber> previous;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = subscribers_.find(chanel);
    if (found != subscribers_.end()) {
        previous = std::move(found->second);
        subscribers_.erase(found);
    }
    counts_.erase(chanel);
}

void PayloadDispatcher::clear()
{
    std::unordered_map<int, std::shared_ptr<const Subscriber>> previous;
    std::lock_guard<std::mutex> lock(mutex_);
    previous.swap(subscribers_);
    counts_.clear();
}

std::vector<std::pair<int, int>> PayloadDispatcher::takeCounts()
{
    std::vector<std::pair<int, int>> out;
    std::lock_guard<std::mutex> lock(mutex_);
    out.reserve(counts_.size());
    for (auto &entry : counts_) {
        if (entry.second.whole)
            out.emplace_back(entry.first, entry.second.frames);
        entry.second = Window{0, true};
    }
    return out;
}

void PayloadDispatcher::cutWindows()
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto &entry : counts_)
        entry.second.whole = false;
}

void PayloadDispatcher::dump(const uint8_t *data, size_t length)
{
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i)
        text.push_back(data[i] >= 0x20 && data[i] <= 0x7F ? static_cast<char>(data[i]) : '-');
    RTDE_LOG(log_, kLogError) << "len: " << length << " data: " << text;
}

int PayloadDispatcher::onPayload(const uint8_t *data, size_t length, bool loggedIn)
{
    if (kind_ == RtdeTransportKind::Tcp && !loggedIn)
        return 0;
    const char *prefix = kind_ == RtdeTransportKind::Udp ? "RTDE UDP " : "RTDE ";
    try {
        json value = bounded_json::fromCbor(data, data + length, kMaxPayloadDepth);
        if (value.is_discarded())
            value = bounded_json::parse(data, data + length, kMaxPayloadDepth);
        rtde_json::checkUtf8(value);
        if (!value.is_array()) {
            RTDE_LOG(log_, kLogError) << "Json str is not array: \"" << value.dump() << "\"";
            return 0;
        }
        if (value.empty())
            rtde_json::typeError("number", json());  // element 0, the chanel, is missing
        const int chanel = rtde_json::toInt32(value[0]);

        std::shared_ptr<const Subscriber> subscriber;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto found = subscribers_.find(chanel);
            if (found != subscribers_.end())
                subscriber = found->second;
        }
        if (!subscriber || !*subscriber) {
            if (kind_ == RtdeTransportKind::Tcp)
                RTDE_LOG(log_, kLogError) << "Cannot find chanel " << chanel << ": \"" << value.dump() << "\"";
            else
                RTDE_LOG(log_, kLogError) << "Cannot find chanel " << chanel;
            return 0;
        }

        // One parser record serves frame after frame unless a subscriber kept
        // a copy of the last parser.
        if (!spare_ || spare_.use_count() != 1)
            spare_ = std::make_shared<InputParser::Impl>();
        spare_->value = std::move(value);
        spare_->valid = true;
        spare_->index = 1;
        {
            InputParser parser = RtdeInternalAccess::makeParser(spare_);
            (*subscriber)(parser);
        }
        if (kind_ == RtdeTransportKind::Tcp) {
            std::lock_guard<std::mutex> lock(mutex_);
            auto count = counts_.find(chanel);
            if (count != counts_.end())  // gone when the subscriber removed its chanel
                ++count->second.frames;
        }
        return 0;
    } catch (const json::parse_error &e) {
        RTDE_LOG(log_, kLogError) << prefix << "parse_error: " << e.what();
        dump(data, length);
    } catch (const json::type_error &e) {
        RTDE_LOG(log_, kLogError) << prefix << "type_error: " << e.what();
        dump(data, length);
    } catch (const common_interface::ZorvException &e) {
        RTDE_LOG(log_, kLogError) << "RTDE user throw: " << e.what();
        dump(data, length);
    } catch (const std::exception &e) {
        RTDE_LOG(log_, kLogError) << "RTDE unknown error: " << e.what();
    } catch (...) {
        RTDE_LOG(log_, kLogError) << "RTDE unknown error: an exception that is not a standard exception";
    }
    return -1;
}

}  // namespace zorv_sdk
}  // namespace kovo
