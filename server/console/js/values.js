// The remote values page: every value the games fetch, each with its own
// editor, checked before it is saved and refused with the server's reason
// when the server refuses it.

import { admin, Refused } from './api.js';
import { el, clear, byId } from './dom.js';
import * as checks from './checks.js';
import { context, loadAll } from './state.js';
import { showProblems } from './problems.js';

const KNOWN = [
  [checks.DRIVE_SWITCH, 'Whether the start of a drive asks for an interstitial.'],
  [checks.EVENT_NAME, 'The live-ops event that runs now, by its name in the event list.'],
  [checks.EVENT_INFO, 'The live-ops events: dates, step thresholds and prizes, points range, picture.'],
  [checks.CURRENT_POPUP, `The campaign of the popup after a level (${checks.NO_CAMPAIGN}: none).`],
  [checks.POPUP_CAMPAIGNS, 'The campaigns of the popup after a level.'],
  [checks.CURRENT_ICON, `The campaign of the menu's icon (${checks.NO_CAMPAIGN}: none).`],
  [checks.ICON_CAMPAIGNS, "The campaigns of the menu's icon."],
];

// A document shown indented, so it can be read and edited by hand.
function editable(key, text) {
  if (!checks.isDocument(key)) return text;
  try {
    return JSON.stringify(JSON.parse(text), null, 2);
  } catch {
    return text;
  }
}

function editorFor(key, text) {
  if (key === checks.DRIVE_SWITCH) {
    const select = el('select', { class: 'value-editor' },
      el('option', { value: 'true', text: 'true' }), el('option', { value: 'false', text: 'false' }));
    if (!/^(true|false)$/.test(text)) select.append(el('option', { value: text, text: text || '(empty)' }));
    select.value = text;
    return select;
  }
  if (checks.isDocument(key)) return el('textarea', { class: 'value-editor', rows: 12, spellcheck: 'false', value: editable(key, text) });
  return el('input', { class: 'value-editor', spellcheck: 'false', value: text });
}

// The text to store: documents go back compact, as the games get them.
function storedText(key, edited) {
  if (!checks.isDocument(key)) return edited;
  try {
    return JSON.stringify(JSON.parse(edited));
  } catch {
    return edited;
  }
}

async function showHistory(key, box) {
  clear(box);
  box.hidden = false;
  const answer = await admin('GET', `/admin/values/${encodeURIComponent(key)}/history`);
  const entries = answer && Array.isArray(answer.history) ? answer.history : [];
  if (entries.length === 0) box.append(el('p', { class: 'hint', text: 'No earlier values.' }));
  for (const entry of entries) {
    const value = entry.value === null ? '(removed: the game default)' : String(entry.value);
    box.append(el('div', { class: 'history-entry' }, el('time', { text: String(entry.at || '') }), el('pre', { text: value })));
  }
}

function valueCard(key, description) {
  const text = context.values[key] ?? '';
  const editor = editorFor(key, text);
  const problems = el('ul', { class: 'problems', hidden: true });
  const status = el('p', { class: 'status', role: 'status' });
  const history = el('div', { class: 'history-list', hidden: true });
  const card = el('article', { class: 'card value', 'data-key': key });

  const check = () => {
    const list = checks.checkValue(key, storedText(key, editor.value), context);
    showProblems(problems, list);
    return list;
  };
  const save = async () => {
    status.textContent = '';
    const list = check();
    if (checks.blocking(list)) return;
    const stored = storedText(key, editor.value);
    try {
      await admin('PUT', `/admin/values/${encodeURIComponent(key)}`, { value: stored });
    } catch (e) {
      if (e instanceof Refused) {
        showProblems(problems, [{ field: e.field, message: e.message }]);
        return;
      }
      throw e;
    }
    context.values[key] = stored;
    context.updated[key] = new Date().toISOString();
    updated.textContent = 'saved just now';
    status.textContent = 'Saved.';
  };
  // Without a value of its own, a game falls back to its built-in default.
  const useDefault = async () => {
    status.textContent = '';
    await admin('DELETE', `/admin/values/${encodeURIComponent(key)}`);
    delete context.values[key];
    delete context.updated[key];
    editor.value = '';
    updated.textContent = 'not set: the game uses its default';
    status.textContent = 'Removed: the games use their default.';
  };
  const updated = el('span', { class: 'updated', text: context.updated[key] ? 'updated ' + context.updated[key] : 'not set: the game uses its default' });

  card.append(
    el('header', {}, el('h3', { text: key }), updated),
    description ? el('p', { class: 'hint', text: description }) : null,
    editor,
    el('div', { class: 'actions' },
      el('button', { type: 'button', class: 'quiet check', text: 'Check', onclick: check }),
      el('button', { type: 'button', class: 'save', text: 'Save', onclick: () => save().catch(reportError) }),
      el('button', { type: 'button', class: 'quiet history', text: 'History', onclick: () => showHistory(key, history).catch(reportError) }),
      el('button', { type: 'button', class: 'quiet default', text: 'Use the default', onclick: () => useDefault().catch(reportError) })),
    problems, status, history);
  return card;
}

function reportError(e) {
  byId('page-error').textContent = e.message;
}

export async function showValues() {
  await loadAll();
  const list = clear(byId('values-list'));
  const known = new Set(KNOWN.map(([key]) => key));
  for (const [key, description] of KNOWN) list.append(valueCard(key, description));
  for (const key of Object.keys(context.values).sort()) if (!known.has(key)) list.append(valueCard(key, ''));
}
