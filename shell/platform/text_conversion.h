// Texts between the plain C++ parts of the program (UTF-8 std::string) and
// its windows (QString).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace corvalen {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace corvalen
