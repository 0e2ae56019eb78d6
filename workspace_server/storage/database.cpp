/*
 * Lends cached prepared statements out as Query objects: Prepare pops one cached for the SQL text
 * or creates one, and the Query destructor passes it to GiveBack, which rewinds it and pushes it
 * onto that text's list. Several Queries for the same SQL can be live at once, each with its own
 * statement.
 */
#include "workspace_server/storage/database.h"

namespace workspace_server {

Query::Query(Database& database, std::string sql, std::unique_ptr<Statement> statement)
    : database_(&database), sql_(std::move(sql)), statement_(std::move(statement)) {}

Query::~Query() {
    // A moved-from Query holds no statement and gives nothing back.
    if (statement_) {
        database_->GiveBack(std::move(sql_), std::move(statement_));
    }
}

Query& Query::Bind(int index, const DbValue& value) {
    statement_->Bind(index, value);
    return *this;
}

Query& Query::BindAll(std::initializer_list<DbValue> values) {
    // Parameters count from 1, so the first value binds to the first "?".
    int index = 1;
    for (const DbValue& value : values) {
        statement_->Bind(index++, value);
    }
    return *this;
}

bool Query::Step() {
    return statement_->Step();
}

void Query::Run() {
    while (statement_->Step()) {
    }
}

Query Database::Prepare(std::string_view sql) {
    std::string key(sql);
    auto found = cache_.find(key);
    // An empty list means every cached statement for this SQL is lent out, so a new one is
    // prepared.
    if (found != cache_.end() && !found->second.empty()) {
        std::unique_ptr<Statement> statement = std::move(found->second.back());
        found->second.pop_back();
        return Query(*this, std::move(key), std::move(statement));
    }
    std::unique_ptr<Statement> statement = CreateStatement(sql);
    return Query(*this, std::move(key), std::move(statement));
}

void Database::GiveBack(std::string sql, std::unique_ptr<Statement> statement) {
    try {
        statement->Reset();
        cache_[std::move(sql)].push_back(std::move(statement));
    } catch (...) {
        // A statement that cannot be rewound is dropped; the next use prepares it anew.
    }
}

void Database::Execute(std::string_view sql, std::initializer_list<DbValue> parameters) {
    Prepare(sql).BindAll(parameters).Run();
}

std::optional<std::int64_t> Database::QueryInt64(std::string_view sql,
                                                 std::initializer_list<DbValue> parameters) {
    Query query = Prepare(sql);
    query.BindAll(parameters);
    // No row and a null first column both give nullopt, so callers cannot tell them apart.
    if (!query.Step() || query.IsNull(0)) {
        return std::nullopt;
    }
    return query.Int64(0);
}

std::optional<std::string> Database::QueryText(std::string_view sql,
                                               std::initializer_list<DbValue> parameters) {
    Query query = Prepare(sql);
    query.BindAll(parameters);
    if (!query.Step() || query.IsNull(0)) {
        return std::nullopt;
    }
    return query.Text(0);
}

} // namespace workspace_server
