/*
 * Contributes the job queue's part of the catalog: two columns added to the core SYS.JOB$ table, a
 * one-row counter table named SYS.JOBSEQ$, and three views over the jobs. jobsCatalog returns
 * these as a CatalogArea, whose base-table SQL can only run after the core tables exist, since it
 * alters SYS.JOB$. The views read one another by their SYS-qualified names, so their order
 * matters: DBA_JOBS first, USER_JOBS on top of it, and ALL_JOBS on top of USER_JOBS. All three
 * share one column list.
 */
#include "localdb/catalog/catalog_views.h"

namespace orv::localdb {

namespace {

// SYS.JOB$ is a core table; the job queue adds the columns Oracle's job
// views show beyond it, and the counter that numbers jobs (SYS.JOBSEQ).
const char* const kJobTables = R"SQL(
ALTER TABLE "SYS.JOB$" ADD COLUMN NLS_ENV TEXT;
ALTER TABLE "SYS.JOB$" ADD COLUMN INSTANCE INTEGER NOT NULL DEFAULT 0;
CREATE TABLE "SYS.JOBSEQ$" (LAST_NUMBER INTEGER NOT NULL);
INSERT INTO "SYS.JOBSEQ$" (LAST_NUMBER) VALUES (0);
)SQL";

// All three views use this list, so it must stay in step with kDbaJobs: the 18 expressions of that
// select map one-for-one, in order, onto these 18 entries.
const ViewColumns kJobColumns = {{"JOB", "NUMBER"},
                                 {"LOG_USER", "VARCHAR2(30)"},
                                 {"PRIV_USER", "VARCHAR2(30)"},
                                 {"SCHEMA_USER", "VARCHAR2(30)"},
                                 {"LAST_DATE", "DATE"},
                                 {"LAST_SEC", "VARCHAR2(8)"},
                                 {"THIS_DATE", "DATE"},
                                 {"THIS_SEC", "VARCHAR2(8)"},
                                 {"NEXT_DATE", "DATE"},
                                 {"NEXT_SEC", "VARCHAR2(8)"},
                                 {"TOTAL_TIME", "NUMBER"},
                                 {"BROKEN", "VARCHAR2(1)"},
                                 {"INTERVAL", "VARCHAR2(200)"},
                                 {"FAILURES", "NUMBER"},
                                 {"WHAT", "VARCHAR2(4000)"},
                                 {"NLS_ENV", "VARCHAR2(4000)"},
                                 {"MISC_ENV", "RAW(32)"},
                                 {"INSTANCE", "NUMBER"}};

// Each _SEC column is SUBSTR(date, 12, 8) of a DATE stored as "YYYY-MM-DD HH24:MI:SS", which is
// the HH24:MI:SS part. A TOTAL_TIME of NULL shows as 0, and every row carries the same constant
// MISC_ENV blob.
const char* const kDbaJobs =
    R"(SELECT JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, SUBSTR(LAST_DATE, 12, 8),
  THIS_DATE, SUBSTR(THIS_DATE, 12, 8), NEXT_DATE, SUBSTR(NEXT_DATE, 12, 8), COALESCE(TOTAL_TIME, 0), BROKEN,
  INTERVAL, FAILURES, WHAT, NLS_ENV, X'0102000000000000000000000000000000000000000000000000000000000000', INSTANCE
FROM "SYS.JOB$")";

}  // namespace

// The views are pushed so that each one comes after the view it selects from.
CatalogArea jobsCatalog() {
    CatalogArea area;
    area.baseTables = kJobTables;
    area.views.push_back({"DBA_JOBS", kJobColumns, kDbaJobs});
    // A job belongs to the user whose privileges it runs with.
    area.views.push_back(
        {"USER_JOBS", kJobColumns, "SELECT * FROM \"SYS.DBA_JOBS\" WHERE PRIV_USER = ORA_SESSION_USER()"});
    // ALL_JOBS adds no rows of its own: it shows exactly what USER_JOBS shows.
    area.views.push_back({"ALL_JOBS", kJobColumns, "SELECT * FROM \"SYS.USER_JOBS\""});
    return area;
}

}  // namespace orv::localdb
