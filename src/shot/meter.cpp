#include "shot/meter.h"

#include <cmath>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/screen.h"
#include "display/video.h"
#include "platform/host.h"
#include "shot/aim.h"
#include "sound/tones.h"

float hook_window = 60.0f;

void meter_step()
{
    SwingMeter& m = swing_meter;
    if (m.rising) {
        if (m.position < meter_top) {
            m.position = static_cast<int16_t>(m.position + game.meter_speed);
        } else {
            // Overswing: the arrow falls back to the zero line, missed.
            m.missed = 1;
            play_click();
            m.rising = 0;
        }
        return;
    }
    if (m.position > 0 || (m.position > meter_bottom && !m.missed)) {
        m.position = static_cast<int16_t>(m.position - game.meter_speed);
    } else {
        m.missed = 1;
        play_click();
        m.swing_active = 0;
    }
}

float tapped_power_fraction(int16_t position)
{
    if (position < meter_full_power)
        return static_cast<float>(position / 200.0);
    return static_cast<float>((1400.0 - 6.0 * position) / 200.0);
}

SwingResult run_swing_meter()
{
    SwingMeter& m = swing_meter;
    m.rising = 1;
    m.swing_active = 1;
    m.missed = 0;
    restore_under_marker(); // the aim marker goes while the meter runs
    draw_on_shown();
    // The meter reads keys as they come: a discard or a random step here
    // would change what a tap typed ahead does.
    while (m.swing_active) {
        game.screen = screen_swing;
        if (!host_key_waiting()) {
            meter_step();
        } else {
            const uint16_t key = host_read_key();
            if (m.missed || key != key_space) {
                meter_step();
            } else if (m.rising) {
                m.power_fraction = tapped_power_fraction(m.position);
                m.rising = 0;
                m.position = static_cast<int16_t>(m.position - meter_tap_drop);
                // Moving previous_position first leaves the arrow at the tap
                // on the grid as the power mark.
                m.previous_position = m.position;
                draw_meter_arrow();
                meter_step();
            } else {
                m.hook = static_cast<float>(static_cast<double>(m.position) / hook_window);
                m.swing_active = 0;
            }
        }
        // The meter still takes its taps over the retrace: the screen stays
        // the swing's until the last one.
        game.screen = m.swing_active ? screen_swing : screen_busy;
        host_wait_retrace();
        draw_meter_arrow();
    }
    return SwingResult{m.missed, m.power_fraction, m.hook};
}

double stroke_power(const SwingResult& swing)
{
    const double fraction = swing.power_fraction;
    if (game.green_view)
        return fraction * fraction * (1.0 - std::fabs(static_cast<double>(swing.hook)) / 2.5);
    return fraction * fraction * static_cast<double>(game.power_factor);
}
