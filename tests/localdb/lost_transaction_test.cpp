// When SQLite gives a transaction up (the disk is full, an I/O error), the
// user learns at once that the transaction was rolled back (ORA-02091 with
// the cause), and a COMMIT of that lost work never reports success.
// The full disk is a file system layer over SQLite's own that refuses to
// write while `diskFull` is set.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "scott_database_test.h"

namespace orv::localdb {

namespace {

// Read by xWrite on every write. Each test sets it around one statement and clears it before its
// checks, so COMMIT, ROLLBACK and teardown can write again.
bool diskFull = false;
// SQLite's default file system, captured before the layer is registered as default; every file
// opens and forwards through it.
sqlite3_vfs* realVfs = nullptr;

// A file of the real file system whose writes fail while the disk is full.
struct FullDiskFile {
    // base must stay the first member: SQLite hands back this address as a sqlite3_file*, and
    // realOf casts it back to FullDiskFile.
    sqlite3_file base;
    // The real file, in its own buffer of the real VFS's szOsFile bytes, owned by the wrapper and
    // freed in xClose.
    sqlite3_file* real;
};

// One method table shared by every wrapped file, built on the first successful open from the real
// file's own methods.
sqlite3_io_methods fullDiskMethods;
const sqlite3_io_methods* realMethods = nullptr;

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<FullDiskFile*>(file)->real;
}

// Opens the real file through realVfs, then points the wrapper at fullDiskMethods.
int fullDiskOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FullDiskFile*>(file);
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(realVfs->szOsFile));
    if (!f->real) return SQLITE_NOMEM;
    int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    // On failure the buffer is freed and base.pMethods is set to null, so SQLite treats the file
    // as never opened and does not call xClose on it.
    if (rc != SQLITE_OK || !f->real->pMethods) {
        sqlite3_free(f->real);
        f->base.pMethods = nullptr;
        return rc;
    }
    // The table is filled only once; later opens reuse it.
    if (!realMethods) {
        realMethods = f->real->pMethods;
        fullDiskMethods = *realMethods;
        // Closes the real file first, then frees the buffer allocated in fullDiskOpen.
        fullDiskMethods.xClose = [](sqlite3_file* file) {
            sqlite3_file* real = realOf(file);
            int rc = real->pMethods->xClose(real);
            sqlite3_free(real);
            return rc;
        };
        fullDiskMethods.xRead = [](sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
            return realOf(file)->pMethods->xRead(realOf(file), data, amount, offset);
        };
        // The only method that looks at diskFull; while it is set, every write fails with
        // SQLITE_FULL.
        fullDiskMethods.xWrite = [](sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
            if (diskFull) return SQLITE_FULL;
            return realOf(file)->pMethods->xWrite(realOf(file), data, amount, offset);
        };
        // This and every method after it forward unchanged to the real file.
        fullDiskMethods.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
            return realOf(file)->pMethods->xTruncate(realOf(file), size);
        };
        fullDiskMethods.xSync = [](sqlite3_file* file, int flags) {
            return realOf(file)->pMethods->xSync(realOf(file), flags);
        };
        fullDiskMethods.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) {
            return realOf(file)->pMethods->xFileSize(realOf(file), size);
        };
        fullDiskMethods.xLock = [](sqlite3_file* file, int lock) {
            return realOf(file)->pMethods->xLock(realOf(file), lock);
        };
        fullDiskMethods.xUnlock = [](sqlite3_file* file, int lock) {
            return realOf(file)->pMethods->xUnlock(realOf(file), lock);
        };
        fullDiskMethods.xCheckReservedLock = [](sqlite3_file* file, int* out) {
            return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
        };
        fullDiskMethods.xFileControl = [](sqlite3_file* file, int op, void* arg) {
            return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
        };
        fullDiskMethods.xSectorSize = [](sqlite3_file* file) {
            return realOf(file)->pMethods->xSectorSize(realOf(file));
        };
        fullDiskMethods.xDeviceCharacteristics = [](sqlite3_file* file) {
            return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
        };
        fullDiskMethods.xShmMap = [](sqlite3_file* file, int page, int size, int extend,
                                     void volatile** out) {
            return realOf(file)->pMethods->xShmMap(realOf(file), page, size, extend, out);
        };
        fullDiskMethods.xShmLock = [](sqlite3_file* file, int offset, int n, int flags) {
            return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
        };
        fullDiskMethods.xShmBarrier = [](sqlite3_file* file) {
            realOf(file)->pMethods->xShmBarrier(realOf(file));
        };
        fullDiskMethods.xShmUnmap = [](sqlite3_file* file, int deleteFlag) {
            return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
        };
        fullDiskMethods.xFetch = [](sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
            return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, out);
        };
        fullDiskMethods.xUnfetch = [](sqlite3_file* file, sqlite3_int64 offset, void* page) {
            return realOf(file)->pMethods->xUnfetch(realOf(file), offset, page);
        };
    }
    // Set last, so a wrapper that failed to open never carries methods.
    f->base.pMethods = &fullDiskMethods;
    return SQLITE_OK;
}

// Installs the layer as the default file system for the test's connections.
class FullDisk : public ScottDatabaseTest {
  protected:
    void SetUp() override {
        // Built once per process: a copy of the default VFS with its own name, xOpen replaced, and
        // szOsFile enlarged so SQLite allocates room for a FullDiskFile.
        static sqlite3_vfs vfs = [] {
            realVfs = sqlite3_vfs_find(nullptr);
            sqlite3_vfs v = *realVfs;
            v.szOsFile = sizeof(FullDiskFile);
            v.zName = "orvane-full-disk";
            v.xOpen = fullDiskOpen;
            return v;
        }();
        // Registered as the default (second argument 1) before the base SetUp, so the fixture's
        // connections open their files through the layer.
        sqlite3_vfs_register(&vfs, 1);
        ScottDatabaseTest::SetUp();
        runAll({"CREATE TABLE T (X VARCHAR2(4000))"});
    }
    void TearDown() override {
        // The flag is cleared before the base teardown, which may need to write, and the real VFS
        // becomes the default again afterwards.
        diskFull = false;
        ScottDatabaseTest::TearDown();
        sqlite3_vfs_register(realVfs, 1);
    }
    // A statement too big for SQLite's page cache, so that it must write.
    static constexpr const char* kBigInsert =
        "insert into t select rpad('x', 4000, 'x') from dual connect by level <= 3000";
};

TEST_F(FullDisk, LostTransactionIsReportedAndItsCommitRefused) {
    // A first row means the transaction already holds work when the big insert runs out of space.
    run("insert into t values ('antes')");
    diskFull = true;
    oracle::OracleError lost = errorOf(kBigInsert);
    diskFull = false;
    ASSERT_EQ(lost.code(), 2091) << lost.message();
    // The first 44 characters cover ORA-02091 and the start of the ORA-01653 cause on the next
    // line.
    EXPECT_EQ(lost.message().substr(0, 44), "ORA-02091: transaction rolled back\nORA-01653");
    // The earlier row is gone, and COMMIT says so instead of "done".
    EXPECT_EQ(errorOf("commit").code(), 2091);
    // The 'antes' row went with the lost transaction.
    EXPECT_EQ(scalar("select count(*) from t"), "0");
    // Afterwards the session works as before.
    run("insert into t values ('despues')");
    run("commit");
    EXPECT_EQ(scalar("select x from t"), "despues");
}

TEST_F(FullDisk, LostTransactionInABlockIsReported) {
    run("insert into t values ('antes')");
    diskFull = true;
    oracle::OracleError lost = errorOf(std::string("begin ") + kBigInsert + "; end;");
    diskFull = false;
    EXPECT_EQ(lost.code(), 2091) << lost.message();
    EXPECT_EQ(errorOf("commit").code(), 2091);
    // After the refused COMMIT, a ROLLBACK raises no error.
    EXPECT_EQ(errorOf("rollback").code(), 0);
}

// Here no earlier work is in the transaction, so only the statement fails with ORA-01653 and the
// following COMMIT succeeds.
TEST_F(FullDisk, AStatementThatStartsTheTransactionLosesOnlyItself) {
    diskFull = true;
    oracle::OracleError failed = errorOf(kBigInsert);
    diskFull = false;
    EXPECT_EQ(failed.code(), 1653) << failed.message();
    EXPECT_EQ(errorOf("commit").code(), 0);
}

}  // namespace

}  // namespace orv::localdb
