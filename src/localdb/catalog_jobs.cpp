/*
 * Supplies an empty CatalogArea, a default-constructed value with nothing in it.
 */
#include "localdb/catalog_views.h"

namespace orv::localdb {

CatalogArea jobsCatalog() {
    return {};
}

}  // namespace orv::localdb
