#include <rmkit/platform/devices/port_bus.h>

#include <stdio.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rmkit::devices {

namespace {

constexpr uint32_t port_count = uint32_t{1} << 16;

std::string ports_text(uint32_t first, uint32_t end) {
    char text[32];
    snprintf(text, sizeof text, "%Xh-%Xh", static_cast<unsigned>(first), static_cast<unsigned>(end - 1));
    return text;
}

}  // namespace

void PortBus::attach(PortRange range, PortDevice& device, uint16_t first_offset) {
    const uint32_t first = range.first;
    const uint32_t end = first + range.count;
    if (range.count == 0) throw std::invalid_argument("no ports to attach a device at");
    if (end > port_count) throw std::invalid_argument("ports " + ports_text(first, end) + " run past FFFFh");
    const auto after = std::find_if(devices_.begin(), devices_.end(),
                                    [first](const Attached& attached) { return attached.first > first; });
    const bool overlaps_next = after != devices_.end() && after->first < end;
    const bool overlaps_previous = after != devices_.begin() && std::prev(after)->end > first;
    if (overlaps_next || overlaps_previous) {
        const Attached& other = overlaps_next ? *after : *std::prev(after);
        throw std::invalid_argument("ports " + ports_text(first, end) + " overlap the device at " +
                                    ports_text(other.first, other.end));
    }
    devices_.insert(after, Attached{first, end, first_offset, &device});
}

const PortBus::Attached* PortBus::find(uint16_t port) const {
    for (const Attached& attached : devices_) {
        if (port < attached.first) return nullptr;
        if (port < attached.end) return &attached;
    }
    return nullptr;
}

uint8_t PortBus::in(uint16_t port) const {
    const Attached* attached = find(port);
    return attached ? attached->device->in(attached->offset_of(port)) : open_bus;
}

void PortBus::out(uint16_t port, uint8_t value) const {
    if (const Attached* attached = find(port)) {
        attached->device->out(attached->offset_of(port), value);
    }
}

}  // namespace rmkit::devices
