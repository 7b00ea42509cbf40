// The console's frame: the sign-in with the operator token, the tabs and
// the page each tab shows.

import { token, keepToken, forgetToken, tryToken, whenSignedOut } from './api.js';
import { byId } from './dom.js';
import { showValues } from './values.js';
import { showCalendar, setUpCalendar } from './calendar.js';
import { showCampaigns, setUpCampaigns } from './campaigns.js';
import { setUpPush } from './push.js';
import { showPlayers, setUpPlayers } from './players.js';

const PAGES = {
  values: showValues,
  calendar: showCalendar,
  campaigns: showCampaigns,
  push: async () => {},
  players: showPlayers,
};
const TAB_KEY = 'busrun.tab';

function signedIn(yes) {
  byId('sign-in').hidden = yes;
  byId('tabs').hidden = !yes;
  byId('sign-out').hidden = !yes;
  if (!yes) for (const page of document.querySelectorAll('.page')) page.hidden = true;
}

async function open(tab) {
  if (!(tab in PAGES)) tab = 'values';
  sessionStorage.setItem(TAB_KEY, tab);
  byId('page-error').textContent = '';
  for (const button of document.querySelectorAll('#tabs .tab')) button.classList.toggle('active', button.dataset.tab === tab);
  for (const [name] of Object.entries(PAGES)) byId('page-' + name).hidden = name !== tab;
  try {
    await PAGES[tab]();
  } catch (e) {
    byId('page-error').textContent = e.message;
  }
  document.body.dataset.page = tab;
}

async function signIn(event) {
  event.preventDefault();
  const error = byId('sign-in-error');
  const candidate = byId('token').value.trim();
  error.textContent = '';
  let taken;
  try {
    taken = await tryToken(candidate);
  } catch (e) {
    error.textContent = 'The server cannot be reached: ' + e.message;
    return;
  }
  if (!taken) {
    error.textContent = 'That is not the operator token. Copy it from the line "operator token: ..." the server printed at its first start.';
    byId('token').select();
    return;
  }
  keepToken(candidate);
  byId('token').value = '';
  signedIn(true);
  await open(sessionStorage.getItem(TAB_KEY) || 'values');
}

function signOut(why) {
  forgetToken();
  signedIn(false);
  byId('sign-in-error').textContent = why || '';
}

async function start() {
  byId('sign-in-form').addEventListener('submit', signIn);
  byId('sign-out').addEventListener('click', () => signOut());
  for (const button of document.querySelectorAll('#tabs .tab')) button.addEventListener('click', () => open(button.dataset.tab));
  whenSignedOut(() => signOut('The server no longer takes the token: sign in again.'));
  setUpCalendar();
  setUpCampaigns();
  setUpPush();
  setUpPlayers();
  const kept = token();
  if (kept && (await tryToken(kept).catch(() => false))) {
    signedIn(true);
    await open(sessionStorage.getItem(TAB_KEY) || 'values');
  } else {
    signOut();
  }
  document.body.dataset.ready = 'true';
}

start();
