#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace bg {

// The class name of T without namespaces, e.g. "GameServer" for bg::GameServer.
template <typename T>
std::string TypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    const size_t template_start = name.find('<');
    const size_t last = name.rfind("::", template_start);
    return last == std::string::npos ? name : name.substr(last + 2);
}

}  // namespace bg
