// The simulated golfer in a worker, so that the page goes on answering while
// it plays: the holes of a run in order, each built and played with the
// game's own turns by the designer's engine, as golvantrix-course play plays
// the same files. Each hole's figures are posted as soon as it is done.
'use strict';

importScripts('golvantrix-designer.js');

let engine = null;

function hand(text) {
  const bytes = new TextEncoder().encode(text);
  engine.HEAPU8.set(bytes, engine._dz_input(bytes.length));
}

onmessage = async (event) => {
  const job = event.data;
  try {
    if (!engine) engine = await GolvDesigner();
    engine._dz_play_start();
    for (let f = 0; f < job.holes.length; ++f) {
      hand(job.holes[f]);
      engine._dz_compile();
      const built = JSON.parse(engine.UTF8ToString(engine._dz_result()));
      engine.stringToUTF8(String(job.seed), engine._dz_name(), 32);
      if (!built.drawable || !engine._dz_play_hole(f, job.kind, job.setting, job.balls)) {
        postMessage({error: `hole ${f + 1} of the run cannot be played: mend its problems first`});
        return;
      }
      const played = JSON.parse(engine.UTF8ToString(engine._dz_played()));
      played.hole = built.hole;
      played.name = built.name;
      played.course = built.course;
      postMessage({hole: played, index: f, of: job.holes.length});
    }
    postMessage({done: true});
  } catch (e) {
    postMessage({error: String(e && e.message ? e.message : e)});
  }
};
