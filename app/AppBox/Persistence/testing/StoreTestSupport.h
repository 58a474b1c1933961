#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseQueue.h"
#include "platform/db/Value.h"

// Reads a store file the way a test wants to look at it.
inline std::vector<std::vector<db::Value>> queryRows(QVPersistenceContext& context, const std::string& sql,
                                                     const std::vector<db::Value>& arguments = {}) {
    std::vector<std::vector<db::Value>> out;
    (void)context.executeInDatabase([&](db::Database& db) {
        auto rows = db.executeQuery(sql, arguments);
        if (!rows) return;
        while (rows->next()) {
            std::vector<db::Value> row;
            for (int column = 0; column < rows->columnCount(); ++column) row.push_back(rows->valueForColumn(column));
            out.push_back(std::move(row));
        }
    });
    return out;
}

// Column name -> declared type of a table.
inline std::map<std::string, std::string> columnTypes(QVPersistenceContext& context, const std::string& table) {
    std::map<std::string, std::string> out;
    for (const auto& row : queryRows(context, "SELECT name, type FROM pragma_table_info(?)", {table}))
        out.emplace(std::string(row[0].text()), std::string(row[1].text()));
    return out;
}

// Runs SQL straight on a file, before any store opens it.
inline void prepareFile(const std::filesystem::path& path, const std::vector<std::string>& sqls) {
    auto queue = db::DatabaseQueue::open(path);
    if (!queue) return;
    (*queue)->inDatabase([&](db::Database& db) {
        for (const auto& sql : sqls) (void)db.executeUpdate(sql);
    });
}
