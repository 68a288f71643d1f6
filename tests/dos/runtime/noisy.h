// An object that shows when it is constructed and destroyed.
#pragma once

#include <rmkit/console/console.h>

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
        con_write_bytes(text, sizeof text);
    }
    char name_;
};

}  // namespace rmkit::dostest
