// Prints the figures the benchmarks exist for, one table, from the JSON results of runs of every
// benchmark program (scripts/bench writes one run into one folder): each figure beside its yardstick
// measured in the same run, the goal, and whether it is met. With repetitions, the medians; given the
// folders of several runs, the median over the runs and their range. A second table gives the event
// loop's longest stall for each large input, a third each screen's time to its first paint.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const folders = process.argv.slice(2);

// The runs of one folder by name (the medians where there are repetitions).
const load = (folder) => {
  const runs = new Map();
  for (const file of readdirSync(folder).filter((name) => name.endsWith('.json'))) {
    // A counter that is zero in every repetition has a NaN spread, which JSON cannot hold.
    const report = JSON.parse(readFileSync(join(folder, file), 'utf8').replace(/\bNaN\b/g, 'null'));
    for (const run of report.benchmarks ?? []) {
      if (run.error_occurred || (run.run_type === 'aggregate' && run.aggregate_name !== 'median')) continue;
      runs.set(run.run_name ?? run.name, run);
    }
  }
  return runs;
};

const micros = (run) => {
  const scale = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[run.time_unit] ?? 1;
  return run.real_time * scale;
};

// The figures of one run: `find(suffix)` gives the run whose name holds it.
const figuresOf = (runs) => {
  const find = (suffix) => [...runs.entries()].find(([name]) => name.includes(suffix))?.[1];
  const ratioOfTimes = (figure, yardstick) => {
    const a = find(figure);
    const b = find(yardstick);
    return a && b ? micros(a) / micros(b) : undefined;
  };
  const millis = (name) => {
    const a = find(name);
    return a ? micros(a) / 1000 : undefined;
  };
  // Packets per second through the hub beside the raw upserts interleaved with them, for the
  // benchmark's argument `arg`.
  const packetRatio = (arg) => find(`bench_packets::HubPushesWithViewModels/${arg}/`)?.ratio;
  return { find, ratioOfTimes, millis, packetRatio };
};

const rows = [
  {
    figure: 'packets through hub, store and view models (200 modules) / raw SQLite upserts',
    goal: '>= 0.80',
    value: (f) => f.packetRatio(0),
    met: (v) => v >= 0.8,
  },
  {
    figure: 'the same, 12 rules and 6 schedules a module / raw upserts',
    goal: '>= 0.50',
    value: (f) => f.packetRatio(1),
    met: (v) => v >= 0.5,
  },
  {
    figure: 'whole module list made from the store (200 modules), ms',
    goal: '-',
    value: (f) => f.millis('bench_packets::ModuleListRebuild/0'),
  },
  {
    figure: 'the same, 12 rules and 6 schedules a module, ms',
    goal: '-',
    value: (f) => f.millis('bench_packets::ModuleListRebuild/1'),
  },
  {
    figure: 'state push to the painted section (200 modules), ms',
    goal: '< 4',
    value: (f) => f.millis('bench_home::PushToRepaintedSection/200'),
    met: (v) => v < 4,
  },
  {
    figure: 'the same, 50 modules, ms',
    goal: '-',
    value: (f) => f.millis('bench_home::PushToRepaintedSection/50'),
  },
  {
    figure: 'send_v2 with a module id / bare HTTP POST',
    goal: '<= 1.10',
    value: (f) => f.find('bench_router::RouterLocalRequest')?.ratio,
    met: (v) => v <= 1.1,
  },
  {
    figure: 'hub request and reply / bare websocket with the same envelope and the cloud\'s work on it',
    goal: '<= 1.20',
    value: (f) => f.find('bench_hub::HubRoundTrip')?.ratio_envelope,
    met: (v) => v <= 1.2,
  },
  {
    figure: 'hub request and reply / bare websocket echo of the request text',
    goal: '-',
    value: (f) => f.find('bench_hub::HubRoundTrip')?.ratio_echo,
  },
  {
    figure: 'managed socket request and reply / bare websocket echo',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_socket::ManagedSocketRoundTrip', 'bench_socket::BareWebSocketEcho'),
  },
  {
    figure: 'event history merge, filters and day groups (10,000) / sort of the raw records',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_events::MergeFilterGroupAfterLastPage', 'bench_events::SortRawRecordsByTime'),
  },
  {
    figure: 'state snapshot through StateDao / raw SQLite upsert',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_store::StateDaoSnapshots', 'bench_store::RawSqliteUpserts'),
  },
  {
    figure: 'support payload, redacted / the same data encoded unredacted',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_support::RedactedPayload', 'bench_support::UnredactedEncoding'),
  },
  {
    figure: 'support text redaction, 1 MB of hyphen-joined words, ms',
    goal: '< 100',
    value: (f) => f.millis('bench_redaction::SupportTextHyphenWords/1000000'),
    met: (v) => v < 100,
  },
  {
    figure: 'support text redaction, 1 MB of lines with secrets and RF codes, ms',
    goal: '< 100',
    value: (f) => f.millis('bench_redaction::SupportTextMixed/1000000'),
    met: (v) => v < 100,
  },
  {
    figure: 'log text redaction, 1 MB of lines with secrets and RF codes, ms',
    goal: '< 100',
    value: (f) => f.millis('bench_redaction::LogTextMixed/1000000'),
    met: (v) => v < 100,
  },
  {
    figure: 'next run of six worst-case periodic cards / bare loop over their candidates',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_schedules::NextRunSixWorstCaseCards', 'bench_schedules::BareCandidateLoop'),
  },
  {
    figure: 'level-sensor frames through hub and stream to a listener / bare websocket receiving them',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_qelvo::QelvoFramesThroughHub', 'bench_qelvo::BareWebSocketBinaryReceive'),
  },
  {
    figure: 'level-sensor live check, one waveform frame (state, rebuild, repaint), ms',
    goal: '< 4',
    value: (f) => f.millis('bench_qelvo_check::CheckFrame'),
    met: (v) => v < 4,
  },
  {
    figure: 'lookup table of 10,000 points, opened to its first frame, ms',
    goal: '< 100',
    value: (f) => f.millis('OpenLookupTable/10000/'),
    met: (v) => v < 100,
  },
  {
    figure: 'the same, 10 points, ms',
    goal: '-',
    value: (f) => f.millis('OpenLookupTable/10/'),
  },
  ...[
    ['support conversation, twenty 100,000-character messages', 'OpenConversation/0/'],
    ['support conversation, 300 messages of 13,000 characters', 'OpenConversation/1/'],
    ['support conversation, one message of 1 MB', 'OpenConversation/2/'],
    ['support conversation, 1,000 attachments', 'OpenConversation/3/'],
    ['1 MB paste into a name field', 'Paste/0/1/'],
    ['10 MB paste into a name field', 'Paste/0/10/'],
    ['1 MB paste into the support reply', 'Paste/1/1/'],
    ['10 MB paste into the support reply', 'Paste/1/10/'],
    ['1 MB paste into the request description', 'Paste/2/1/'],
    ['10 MB paste into the request description', 'Paste/2/10/'],
  ].map(([input, name]) => ({
    figure: `${input}: longest event-loop stall, ms`,
    goal: '< 100',
    value: (f) => f.find(`bench_text_stall::${name}`)?.longest_stall_ms,
    met: (v) => v < 100,
  })),
  {
    figure: 'live tank diagram, one frame, ms',
    goal: '< 4',
    value: (f) => f.millis('bench_qelvo_check::DiagramFrame'),
    met: (v) => v < 4,
  },
  {
    figure: 'tank gauge, one frame at a card\'s size, ms',
    goal: '< 4',
    value: (f) => f.millis('BM_TankGaugeFrame'),
    met: (v) => v < 4,
  },
  {
    figure: 'resident memory on the home (200 modules), MiB',
    goal: '-',
    value: (f) => f.find('bench_memory::HomeResidentMemory')?.home_mib,
  },
  {
    figure: 'resident memory, every section drawn (200 modules), MiB',
    goal: '<= 60',
    value: (f) => f.find('bench_memory::HomeResidentMemory')?.all_sections_mib,
    met: (v) => v <= 60,
  },
  {
    figure: 'first frame, whole process / minimal Qt Widgets window',
    goal: '<= 1.50',
    value: (f) => f.find('bench_startup::StartupToFirstFrame')?.ratio,
    met: (v) => v <= 1.5,
  },
  {
    figure: 'first drawn interactive classic home, signed in, 200 modules, whole process / minimal window',
    goal: '<= 3',
    value: (f) => f.find('bench_startup::StartupToInteractiveHome/0/')?.ratio,
    met: (v) => v <= 3,
  },
  {
    figure: 'the same, the device workspace',
    goal: '<= 3',
    value: (f) => f.find('bench_startup::StartupToInteractiveHome/1/')?.ratio,
    met: (v) => v <= 3,
  },
  {
    figure: 'state push to the painted device-workspace tile (200 modules), ms',
    goal: '< 4',
    value: (f) => f.millis('bench_workspace::PushToRepaintedWorkspaceTile'),
    met: (v) => v < 4,
  },
  {
    figure: 'state push to the painted dashboard tile (200 modules), ms',
    goal: '< 4',
    value: (f) => f.millis('bench_dashboard::PushToRepaintedDashboardTile/200'),
    met: (v) => v < 4,
  },
  {
    figure: 'the same, 50 modules, ms',
    goal: '-',
    value: (f) => f.millis('bench_dashboard::PushToRepaintedDashboardTile/50'),
  },
  {
    figure: 'a 100 MB message on a local socket, peak memory above rest, MiB',
    goal: '< 50',
    value: (f) => f.find('bench_peer_limits::LocalSocketMessageOf100MB')?.peak_above_rest_MiB,
    met: (v) => v < 50,
  },
  {
    figure: 'a local reply trickling a byte a second, ended after, s (deadline shortened to 5 s; the app\'s is 30 s)',
    goal: '<= 5.5',
    value: (f) => f.find('bench_peer_limits::TricklingLocalReplyEndsAtItsDeadline')?.ended_after_s,
    met: (v) => v <= 5.5,
  },
  {
    figure: 'the same, peak memory above rest, MiB',
    goal: '< 50',
    value: (f) => f.find('bench_peer_limits::TricklingLocalReplyEndsAtItsDeadline')?.peak_above_rest_MiB,
    met: (v) => v < 50,
  },
  {
    figure: 'state push to a painted tile / bare websocket echo on the same cloud: device workspace',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_workspace::PushToRepaintedWorkspaceTile', 'bench_workspace::BareWebSocketEcho'),
  },
  {
    figure: 'the same, classic home (200 modules)',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_home::PushToRepaintedSection/200', 'bench_home::BareWebSocketEcho'),
  },
  {
    figure: 'the same, dashboard (200 modules)',
    goal: '-',
    value: (f) => f.ratioOfTimes('bench_dashboard::PushToRepaintedDashboardTile/200', 'bench_home::BareWebSocketEcho'),
  },
];

// The longest stall of the event loop (a 2 ms timer's lag) for each large input.
const stall = (figure, name, counter = 'max_stall_ms') => ({
  figure: `${figure}, longest stall, ms`,
  goal: '< 100',
  value: (f) => f.find(name)?.[counter],
  met: (v) => v < 100,
});
const stalls = [
  ...[['classic home', 0], ['dashboard', 1], ['device workspace', 2]].flatMap(([home, arg]) =>
    [1000, 5000].map((modules) =>
      stall(`start, ${modules.toLocaleString('en')} stored modules, ${home}`, `bench_stalls::StartStall/home:${arg}/modules:${modules}/`))),
  ...[['classic home', 0], ['dashboard', 1], ['device workspace', 2]].flatMap(([home, arg]) => {
    const name = `bench_stalls::PushBurstStall/home:${arg}/`;
    return [
      stall(`200 modules pushing at 50 Hz for 60 s, ${home} open`, name),
      // Counters of the same run: [figure, counter, goal below which it is met (none: no goal)].
      ...[
        ['behind at the end (last push to the module list), ms', 'behind_ms'],
        ['heap held: first 10 s over before, MiB', 'heap_warm_up_mib'],
        ['heap held: last 10 s over first 10 s, MiB', 'heap_growth_mib', 2],
        ['resident memory: first 10 s over before, MiB', 'memory_warm_up_mib'],
        ['resident memory: last 10 s over first 10 s, MiB', 'memory_growth_mib'],
      ].map(([figure, counter, below]) => ({
        figure: `the same, ${figure}`,
        goal: below === undefined ? '-' : `< ${below}`,
        value: (f) => f.find(name)?.[counter],
        ...(below === undefined ? {} : { met: (v) => v < below }),
      })),
    ];
  }),
  stall('support snapshot over a 1 MB stored text', 'bench_support::SnapshotStall/1000000/'),
  stall('support snapshot over a 10 MB stored text', 'bench_support::SnapshotStall/10000000/'),
];

const screens = [
  ['classic home, 200 modules', 'ClassicHome'],
  ['dashboard, 200 modules', 'Dashboard'],
  ['device workspace, 200 modules', 'DeviceWorkspace'],
  ['device list, 200 modules', 'DeviceList'],
  ['inbox, 1,000 items', 'Inbox'],
  ['event history, 1,000 events', 'EventHistory'],
  ['schedules, 6 of a module among 200', 'Schedules'],
  ['rules, 12 of a module among 200', 'Rules'],
].map(([figure, name]) => ({
  figure: `${figure}, ms to the first paint`,
  goal: '< 50',
  value: (f) => f.millis(`bench_screens::${name}`),
  met: (v) => v < 50,
}));

const runs = folders.map((folder) => figuresOf(load(folder)));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const print = (title, table) => {
  const width = Math.max(...table.map((row) => row.figure.length));
  console.log(`\n${title.padEnd(width)}  ${'goal'.padEnd(8)}  ${'measured'.padStart(9)}  ${runs.length > 1 ? 'range'.padEnd(15) + '  ' : ''}met`);
  for (const row of table) {
    const values = runs.map((figures) => row.value(figures)).filter((v) => v !== undefined && v !== null && !Number.isNaN(v));
    const value = values.length ? median(values) : undefined;
    const shown = value === undefined ? 'n/a' : value.toFixed(2);
    const range = values.length > 1 ? `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}` : '';
    const met = value === undefined || !row.met ? '' : row.met(value) ? 'yes' : 'NO';
    console.log(`${row.figure.padEnd(width)}  ${row.goal.padEnd(8)}  ${shown.padStart(9)}  ${runs.length > 1 ? range.padEnd(15) + '  ' : ''}${met}`);
  }
};
print('figure', rows);
print('stall', stalls);
print('screen', screens);
