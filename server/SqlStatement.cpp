/*
 * Carries one SQLite statement from prepare to finalize. Parameters are bound by index from 1, and
 * columns are read by index from 0 after step has answered true. Messages and change counts come
 * from the connection, which has to outlive this object.
 */
#include "server/SqlStatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace busrun::liveops {

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : db_(db) {
    // The destructor does not run when this throws, but SQLite leaves the statement null on
    // failure, so nothing leaks.
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("the database refused a statement: ") + sqlite3_errmsg(db));
}

SqlStatement::~SqlStatement() { sqlite3_finalize(statement_); }

SqlStatement& SqlStatement::bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before step.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, std::int64_t number) {
    sqlite3_bind_int64(statement_, index, number);
    return *this;
}

SqlStatement& SqlStatement::bindNull(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("the database failed: ") + sqlite3_errmsg(db_));
}

std::string SqlStatement::text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    // NULL reads as empty text here; optionalText tells the two apart.
    if (!bytes) return {};
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<std::string> SqlStatement::optionalText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return text(column);
}

std::int64_t SqlStatement::number(int column) const { return sqlite3_column_int64(statement_, column); }

// The count belongs to the connection, so ask before its next write.
int SqlStatement::changes() const { return sqlite3_changes(db_); }

}  // namespace busrun::liveops
