// An object that shows when it is constructed and destroyed.
#pragma once

#include <rmkit/platform/port.h>

namespace rmkit::dostest {

class Noisy {
public:
    explicit Noisy(char name) : name_{name} { show('+'); }
    ~Noisy() { show('-'); }
    Noisy(const Noisy&) = delete;
    Noisy& operator=(const Noisy&) = delete;

private:
    void show(char sign) const {
        const char text[] = {sign, name_};
        platform().handle_write(stdout_handle, text, sizeof text);
    }
    char name_;
};

}  // namespace rmkit::dostest
