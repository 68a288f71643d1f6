// A class whose constructor calls its own pure virtual function, through a
// function in another file: seen from the same file, the compiler would
// treat the call as unreachable and drop it.
#pragma once

namespace rmkit::dostest {

class Early;
void call_hook(Early& early);

class Early {
public:
    Early() { call_hook(*this); }
    virtual ~Early() = default;
    virtual void hook() = 0;
};

}  // namespace rmkit::dostest
