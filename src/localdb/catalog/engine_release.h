#pragma once

// The Oracle release whose SQL and data dictionary this engine speaks: what
// V$VERSION, PRODUCT_COMPONENT_VERSION and NLS_RDBMS_VERSION report.
namespace orv::localdb {

inline constexpr const char* kOracleRelease = "19.0.0.0.0";
inline constexpr const char* kOracleReleaseName = "19c";

}  // namespace orv::localdb
