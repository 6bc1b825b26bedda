#pragma once

// How the catalog describes its dictionary views, and the parts of the
// catalog that live in files of their own (stored code, security, jobs):
// each gives the base tables it adds, its views and the rows it seeds.

#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace orv::localdb {

// Column name and Oracle type text ("VARCHAR2(30)", "NUMBER", "DATE").
using ViewColumns = std::vector<std::pair<std::string, std::string>>;

// A dictionary view owned by SYS and reached through a PUBLIC synonym: its
// columns with Oracle's types, and the SQLite query that gives its rows.
struct ViewSpec {
    std::string name;
    ViewColumns columns;
    std::string select;
};

// A family of views with an ALL_, a DBA_ and a USER_ form (ALL_TABLES,
// DBA_TABLES, USER_TABLES).
struct FamilySpec {
    std::string suffix;                  // "TABLES"
    ViewColumns columns;                 // the ALL_ columns
    std::string select;                  // the ALL_ query
    std::string userFilter;              // column compared with the session user in USER_
    std::vector<std::string> userDrops;  // columns USER_ leaves out
};

// Appends the ALL_, DBA_ and USER_ views of a family.
void addFamilyViews(std::vector<ViewSpec>& views, const FamilySpec& family);

struct CatalogArea {
    std::string baseTables;            // SQL run once, after the core base tables
    std::vector<ViewSpec> views;       // created after the core views, in this order
    void (*seed)(sqlite3*) = nullptr;  // rows written once the core accounts and views exist
};

// A family's query with its %VISIBLE% mark replaced by the test that the
// session may see the object o (catalog_stored_code.cpp).
std::string withVisibility(std::string select);

CatalogArea storedCodeCatalog();   // catalog_stored_code.cpp
CatalogArea securityCatalog();     // catalog_security.cpp
CatalogArea jobsCatalog();         // catalog_jobs.cpp
CatalogArea tableLayoutCatalog();  // catalog_table_layout.cpp

inline std::vector<CatalogArea> catalogAreas() {
    return {storedCodeCatalog(), securityCatalog(), jobsCatalog(), tableLayoutCatalog()};
}

}  // namespace orv::localdb
