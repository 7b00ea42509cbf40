// What the checks of the pages depend on, fetched from the server: the
// remote values as texts, the pictures it serves and the store's buses.

import { admin, Refused } from './api.js';

export const context = { values: {}, updated: {}, pictures: null, pictureUrls: {}, buses: null };

export async function loadValues() {
  const answer = await admin('GET', '/admin/values');
  context.values = {};
  context.updated = {};
  for (const [key, entry] of Object.entries((answer && answer.values) || {})) {
    context.values[key] = entry && typeof entry.value === 'string' ? entry.value : '';
    context.updated[key] = entry && typeof entry.updated === 'string' ? entry.updated : '';
  }
}

export async function loadPictures() {
  const answer = await admin('GET', '/admin/pictures');
  const list = (answer && Array.isArray(answer.pictures) ? answer.pictures : []).filter((p) => p && typeof p.name === 'string');
  context.pictures = list.map((p) => p.name);
  context.pictureUrls = Object.fromEntries(list.map((p) => [p.name, typeof p.url === 'string' ? p.url : '/pictures/' + p.name]));
}

// The store's bus names; a server without the list leaves the skin to its
// own check.
export async function loadBuses() {
  try {
    const answer = await admin('GET', '/admin/store');
    const buses = answer && Array.isArray(answer.buses) ? answer.buses : [];
    context.buses = buses.map((b) => (typeof b === 'string' ? b : b && b.name)).filter((n) => typeof n === 'string');
  } catch (e) {
    if (!(e instanceof Refused)) throw e;
    context.buses = null;
  }
}

export async function loadAll() {
  await Promise.all([loadValues(), loadPictures(), loadBuses()]);
}

// The address a game fetches a served picture from.
export function pictureAddress(name) {
  return new URL(context.pictureUrls[name] || '/pictures/' + encodeURIComponent(name), window.location.origin).href;
}
