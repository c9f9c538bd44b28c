// Deliberately empty: the cheapest shared library there is, the floor against which loading
// the patch module is measured.
