// A plain in-process host: keys come from a queue that tests fill, ticks are
// counted, nothing sleeps. The real hosts replace the bodies of these calls.
#include "platform/host.h"

#include "platform/test_host.h"

namespace {
uint16_t queue[64];
int head = 0;
int count = 0;
uint32_t ticks = 0;
uint16_t speaker = 0;
int text_screen = 0;
}

void test_host_reset()
{
    head = count = 0;
    ticks = 0;
    speaker = 0;
    text_screen = 0;
}

void test_host_push_key(uint16_t key)
{
    if (count < 64)
        queue[(head + count++) % 64] = key;
}

uint32_t test_host_ticks() { return ticks; }
int test_host_in_text_mode() { return text_screen; }

void host_wait_retrace() { ++ticks; }

int host_key_waiting() { return count > 0; }

uint16_t host_read_key()
{
    if (count == 0)
        return 27; // nothing left: answer Esc so that no wait can hang a test
    uint16_t k = queue[head];
    head = (head + 1) % 64;
    --count;
    return k;
}

void host_discard_keys()
{
    while (host_key_waiting())
        host_read_key();
}

void host_speaker(uint16_t divisor) { speaker = divisor; }
void host_text_mode() { text_screen = 1; }
void host_text_out(const char*) {}
int32_t host_polls_per_retrace() { return 100000; }
