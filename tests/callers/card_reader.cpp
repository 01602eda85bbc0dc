// Passes for a card reader's driver.

#pragma GCC visibility push(default)
extern "C" {
void CT_init() {}
void CT_data() {}
void CT_close() {}
}
