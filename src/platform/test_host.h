// Driving the in-process host from tests.
#pragma once

#include <cstdint>

void test_host_reset();
void test_host_push_key(uint16_t key);
uint32_t test_host_ticks();
int test_host_in_text_mode();
