// Compiled by the layering tests only: includes the one header that the probe
// names, through the include directories of the libraries the probe links.
#include PROBE_HEADER
