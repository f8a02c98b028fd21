// Prints the figures the benchmarks exist for, one table, from the JSON results of one run of every
// benchmark program (scripts/bench writes them into one folder): each figure beside its yardstick
// measured in the same run, the goal, and whether it is met. With repetitions, the medians.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const folder = process.argv[2];
const runs = new Map();
for (const file of readdirSync(folder).filter((name) => name.endsWith('.json'))) {
  // A counter that is zero in every repetition has a NaN spread, which JSON cannot hold.
  const report = JSON.parse(readFileSync(join(folder, file), 'utf8').replace(/\bNaN\b/g, 'null'));
  for (const run of report.benchmarks ?? []) {
    if (run.run_type === 'aggregate' && run.aggregate_name !== 'median') continue;
    runs.set(run.run_name ?? run.name, run);
  }
}

const find = (suffix) => [...runs.entries()].find(([name]) => name.includes(suffix))?.[1];
const micros = (run) => {
  const scale = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[run.time_unit] ?? 1;
  return run.real_time * scale;
};
const ratioOfTimes = (figure, yardstick) => {
  const a = find(figure);
  const b = find(yardstick);
  return a && b ? micros(a) / micros(b) : undefined;
};

// Packets per second through the hub beside the raw upserts interleaved with them, for the
// benchmark's argument `arg`.
const packetRatio = (arg) => find(`bench_packets::HubPushesWithViewModels/${arg}/`)?.ratio;

const rows = [
  {
    figure: 'packets through hub, store and view models (200 modules) / raw SQLite upserts',
    goal: '>= 0.50',
    value: packetRatio(0),
    met: (v) => v >= 0.5,
  },
  {
    figure: 'the same, 12 rules and 6 schedules a module, every view model rebuilt / raw upserts, %',
    goal: '-',
    value: packetRatio(1) === undefined ? undefined : packetRatio(1) * 100,
  },
  {
    figure: 'state push to the painted section (50 modules), ms',
    goal: '< 16',
    value: (() => {
      const a = find('bench_home::PushToRepaintedSection');
      return a ? micros(a) / 1000 : undefined;
    })(),
    met: (v) => v < 16,
  },
  {
    figure: 'send_v2 with a module id / bare HTTP POST',
    goal: '<= 1.10',
    value: find('bench_router::RouterLocalRequest')?.ratio,
    met: (v) => v <= 1.1,
  },
  {
    figure: 'hub request and reply / bare websocket echo',
    goal: '<= 1.20',
    value: find('bench_hub::HubRoundTrip')?.ratio_echo,
    met: (v) => v <= 1.2,
  },
  {
    figure: 'hub request and reply / bare socket sending the same envelope to the same cloud',
    goal: '-',
    value: find('bench_hub::HubRoundTrip')?.ratio_envelope,
  },
  {
    figure: 'managed socket request and reply / bare websocket echo',
    goal: '-',
    value: ratioOfTimes('bench_socket::ManagedSocketRoundTrip', 'bench_socket::BareWebSocketEcho'),
  },
  {
    figure: 'event history merge, filters and day groups (10,000) / sort of the raw records',
    goal: '-',
    value: ratioOfTimes('bench_events::MergeFilterGroupAfterLastPage', 'bench_events::SortRawRecordsByTime'),
  },
  {
    figure: 'state snapshot through StateDao / raw SQLite upsert',
    goal: '-',
    value: ratioOfTimes('bench_store::StateDaoSnapshots', 'bench_store::RawSqliteUpserts'),
  },
  {
    figure: 'support payload, redacted / the same data encoded unredacted',
    goal: '-',
    value: ratioOfTimes('bench_support::RedactedPayload', 'bench_support::UnredactedEncoding'),
  },
  {
    figure: 'next run of six worst-case periodic cards / bare loop over their candidates',
    goal: '-',
    value: ratioOfTimes('bench_schedules::NextRunSixWorstCaseCards', 'bench_schedules::BareCandidateLoop'),
  },
  {
    figure: 'the same, six cards, ms per redraw',
    goal: '-',
    value: (() => {
      const a = find('bench_schedules::NextRunSixWorstCaseCards');
      return a ? micros(a) / 1000 : undefined;
    })(),
  },
  {
    figure: 'level-sensor frames through hub and stream to a listener / bare websocket receiving them',
    goal: '-',
    value: ratioOfTimes('bench_qelvo::QelvoFramesThroughHub', 'bench_qelvo::BareWebSocketBinaryReceive'),
  },
  {
    figure: 'the same, frames per second through the hub',
    goal: '-',
    value: find('bench_qelvo::QelvoFramesThroughHub')?.frames_per_s,
  },
  {
    figure: 'resident memory on the home (200 modules), MiB',
    goal: '<= 60',
    value: find('bench_memory::HomeResidentMemory')?.home_mib,
    met: (v) => v <= 60,
  },
  {
    figure: 'resident memory, every section drawn (200 modules), MiB',
    goal: '-',
    value: find('bench_memory::HomeResidentMemory')?.all_sections_mib,
  },
  {
    figure: 'first frame, whole process / minimal Qt Widgets window',
    goal: '<= 1.50',
    value: find('bench_startup::StartupToFirstFrame')?.ratio,
    met: (v) => v <= 1.5,
  },
];

const width = Math.max(...rows.map((row) => row.figure.length));
console.log(`\n${'figure'.padEnd(width)}  ${'goal'.padEnd(8)}  ${'measured'.padStart(9)}  met`);
for (const row of rows) {
  const shown = row.value === undefined ? 'n/a' : row.value.toFixed(2);
  const met = row.value === undefined || !row.met ? '' : row.met(row.value) ? 'yes' : 'NO';
  console.log(`${row.figure.padEnd(width)}  ${row.goal.padEnd(8)}  ${shown.padStart(9)}  ${met}`);
}
