#pragma once
// One prepared SQLite statement, bound by position and finalised when it
// goes; a failure to prepare or to step throws, with SQLite's message.

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace busrun::liveops {

class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& bind(int index, const std::string& text);
    SqlStatement& bind(int index, std::int64_t number);
    SqlStatement& bindNull(int index);

    // True while there is a row to read.
    bool step();
    void run() { step(); }

    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::int64_t number(int column) const;
    // Rows the last write changed.
    int changes() const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace busrun::liveops
