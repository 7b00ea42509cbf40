// What the players do: the events they sent, counted per name and per day,
// and how many players completed each level.

import { admin } from './api.js';
import { byId } from './dom.js';
import { rowChart, columnChart } from './charts.js';

function count(value) {
  const n = Number(value);
  return Number.isFinite(n) && n >= 0 ? n : 0;
}

export async function showPlayers() {
  const days = byId('stats-days').value;
  const [events, funnel] = await Promise.all([
    admin('GET', `/admin/stats/events?days=${encodeURIComponent(days)}`),
    admin('GET', '/admin/stats/funnel'),
  ]);
  const list = (answer, member) => (answer && Array.isArray(answer[member]) ? answer[member] : []);
  rowChart(byId('chart-by-name'), list(events, 'by_name').map((r) => ({ label: String(r.name ?? ''), count: count(r.count) })),
    'Events per name');
  columnChart(byId('chart-by-day'), list(events, 'by_day').map((r) => ({ label: String(r.day ?? ''), short: String(r.day ?? '').slice(5), count: count(r.count) })),
    'Events per day', 'day (UTC)');
  const levels = list(funnel, 'levels').slice().sort((a, b) => count(a.level) - count(b.level));
  columnChart(byId('chart-funnel'), levels.map((r) => ({ label: 'level ' + count(r.level), short: String(count(r.level)), count: count(r.players) })),
    'Players who completed each level', 'level');
}

export function setUpPlayers() {
  const refresh = () => showPlayers().catch((e) => { byId('page-error').textContent = e.message; });
  byId('stats-refresh').addEventListener('click', refresh);
  byId('stats-days').addEventListener('change', refresh);
}
